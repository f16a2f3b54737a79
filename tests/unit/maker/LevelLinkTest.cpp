// Share links: a made level survives its link bit for bit, in every form it reaches the game;
// damaged links are refused with why.
#include "../engine/TempFolder.hpp"
#include "engine/render/GltfLoader.hpp"
#include "engine/render/LevelGeometryCheck.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace shardsight::maker {
namespace {

// A disc of smooth colour ramps crossed by a dark band, on transparency: outline, colour edges
// and inner points all show up in the level.
Image ramp_disc(int size) {
  Image image(size, size);
  const float r = size * 0.45f, c = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      if (dx * dx + dy * dy > r * r) continue;
      const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      const bool band = std::abs(dx - dy * 0.5f) < size * 0.06f;
      image.at(x, y) = band ? Rgba{0.05f, 0.05f, 0.1f, 1} : Rgba{u, v, 1 - u * v, 1};
    }
  }
  return image;
}

std::string base64url(const std::vector<std::uint8_t>& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t group = 0;
  int bits = 0;
  for (const std::uint8_t b : bytes) {
    group = group << 8 | b;
    for (bits += 8; bits >= 6; bits -= 6) out += alphabet[(group >> (bits - 6)) & 63];
  }
  if (bits > 0) out += alphabet[(group << (6 - bits)) & 63];
  return out;
}

std::vector<std::uint8_t> bytes_of(const std::string& link) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::vector<std::uint8_t> out;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : link) {
    group = group << 6 | static_cast<std::uint32_t>(alphabet.find(c));
    if ((bits += 6) >= 8) out.push_back(static_cast<std::uint8_t>(group >> (bits -= 8)));
  }
  return out;
}

// One triangle over three grid points (x, y) with the given point indices, by hand.
std::vector<std::uint8_t> one_triangle(const int (&points)[3][2], const int (&indices)[3]) {
  std::vector<std::uint8_t> bytes = {1, 3, 0, 1, 0};  // version, 3 points, 1 triangle
  for (const auto& p : points) {
    const std::uint32_t v = static_cast<std::uint32_t>(p[0] | p[1] << 12);
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16)});
  }
  bytes.push_back(static_cast<std::uint8_t>(indices[0] | indices[1] << 2 | indices[2] << 4));
  bytes.insert(bytes.end(), {200, 100, 50});
  return bytes;
}

TEST(LevelLink, AMadeLevelComesBackFromItsLinkBitForBit) {
  const Image picture = ramp_disc(160);
  for (const int triangles : kOwnLevelTriangles) {
    SCOPED_TRACE(triangles);
    const LevelMesh mesh = make_own_level(picture, triangles);
    EXPECT_NEAR(static_cast<double>(mesh.triangle_count()), triangles, triangles * 0.05);
    const std::string link = encode_level_link(mesh);
    const LevelMesh back = decode_level_link(link);
    const std::string key = own_level_key(mesh);
    EXPECT_EQ(encode_glb(back, key), encode_glb(mesh, key));
    EXPECT_EQ(own_level_key(back), key);
    EXPECT_EQ(encode_level_link(back), link);
    EXPECT_TRUE(std::regex_match(key, std::regex("u[0-9a-f]{10}"))) << key;
    EXPECT_LT(link.size(), kMaxLinkChars);
  }
}

TEST(LevelLink, ALinksLevelIsALevelTheGamesLoaderPlays) {
  TempFolder dir;
  const LevelMesh mesh = decode_level_link(encode_level_link(make_own_level(ramp_disc(120), 400)));
  const std::string key = own_level_key(mesh);
  const std::vector<unsigned char> glb = encode_glb(mesh, key);
  const auto path = dir.path() / (key + ".glb");
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
  const engine::LevelModel model = engine::load_level_model(path);
  std::size_t vertices = 0;
  for (const auto& indices : model.mesh->submeshes) vertices += indices.size();
  EXPECT_EQ(vertices, mesh.vertex_count());
  // The loader draws sRGB: the link's own colour bytes.
  const std::uint8_t red = link_srgb(mesh.colours[0]);
  EXPECT_NEAR(model.mesh->colors[model.mesh->submeshes[0][0]][0], red / 255.0f, 1e-3);
}

TEST(LevelLink, DifferentLevelsHaveDifferentKeysAndTheSameLevelTheSameOne) {
  const Image picture = ramp_disc(120);
  const std::string a = own_level_key(make_own_level(picture, 200));
  EXPECT_EQ(own_level_key(make_own_level(picture, 200)), a);
  EXPECT_NE(own_level_key(make_own_level(picture, 200, 2)), a);
  EXPECT_NE(own_level_key(make_own_level(picture, 400)), a);
}

TEST(LevelLink, ThePayloadIsFoundInAnyAddressThatEndsInIt) {
  const LevelMesh mesh = make_own_level(ramp_disc(100), 200);
  const std::string payload = encode_level_link(mesh);
  const std::vector<unsigned char> glb = encode_glb(mesh, "k");
  for (const std::string& link :
       {payload, "#level=" + payload, "https://shardsight.example/play/#level=" + payload,
        "  https://shardsight.example/#level=" + payload + "\n",
        // What the installed game is handed when a link of its scheme is opened, and what a
        // browser hands the web app's protocol handler.
        "web+shardsight:level=" + payload, "#level=web%2Bshardsight%3Alevel%3D" + payload}) {
    SCOPED_TRACE(link.substr(0, 50));
    EXPECT_EQ(encode_glb(decode_level_link(link), "k"), glb);
  }
}

TEST(LevelLink, TheWebAppsProtocolHandlerOpensALinkOfTheGamesScheme) {
  std::ifstream file(std::string{SHARDSIGHT_SOURCE_DIR} + "/web/manifest.webmanifest");
  const nlohmann::json manifest = nlohmann::json::parse(file);
  const auto& handlers = manifest.at("protocol_handlers");
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0].at("protocol"), "web+shardsight");
  std::string url = handlers[0].at("url");
  const std::size_t slot = url.find("%s");
  ASSERT_NE(slot, std::string::npos);

  // The browser puts the whole link into the slot, percent-encoded.
  const LevelMesh mesh = make_own_level(ramp_disc(100), 200);
  url.replace(slot, 2, "web%2Bshardsight%3Alevel%3D" + encode_level_link(mesh));
  EXPECT_EQ(encode_glb(decode_level_link(url), "k"), encode_glb(mesh, "k"));
}

TEST(LevelLink, DamagedLinksAreRefusedWithTheirReason) {
  const std::string good = encode_level_link(make_own_level(ramp_disc(100), 200));
  const std::vector<std::uint8_t> bytes = bytes_of(good);
  auto changed = [&](auto change) {
    std::vector<std::uint8_t> b = bytes;
    change(b);
    return base64url(b);
  };
  struct Case {
    const char* what;
    std::string link;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "the link is empty"},
      {"truncated", base64url({bytes.begin(), bytes.end() - 40}), "cut short"},
      {"truncated in its counts", base64url({bytes.begin(), bytes.begin() + 3}), "cut short"},
      {"a byte too many", changed([](auto& b) { b.push_back(0); }), "more bytes than its level"},
      {"top bit of the triangle count flipped", changed([](auto& b) { b[4] ^= 0x80; }),
       "counts are out of range"},
      {"top bit of the point count flipped", changed([](auto& b) { b[2] ^= 0x80; }),
       "counts are out of range"},
      {"no triangles", changed([](auto& b) { b[3] = b[4] = 0; }), "counts are out of range"},
      {"low bit of the triangle count flipped", changed([](auto& b) { b[3] ^= 0x01; }), "the link"},
      {"standard base64 characters", "+/" + good.substr(2), "character no level link has"},
      {"padding", good + "==", "character no level link has"},
      {"a length no base64 has", good.substr(0, good.size() / 4 * 4 + 1),
       "not a level link (its length is wrong)"},
      {"too long", std::string(kMaxLinkChars + 1, 'A'), "too long"},
      {"another version", changed([](auto& b) { b[0] = 2; }), "another version of the game"},
      {"index out of range", base64url(one_triangle({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 3})),
       "triangle 1 uses a point it does not have"},
      {"degenerate", base64url(one_triangle({{0, 0}, {10, 10}, {20, 20}}, {0, 1, 2})),
       "triangle 1 has no area"},
      {"two indices the same", base64url(one_triangle({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 1})),
       "triangle 1 has no area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      decode_level_link(c.link);
      ADD_FAILURE() << "accepted";
    } catch (const MakerError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
  // The hand-made form itself is a level: the faults above are the only thing wrong.
  EXPECT_EQ(decode_level_link(base64url(one_triangle({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2})))
                .triangle_count(),
            1u);
}

TEST(LevelLink, APictureWithNothingInItMakesNoLevel) {
  Image faint(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) faint.at(x, y) = {0.1f, 0.1f, 0.1f, 0.1f};
  for (const Image& picture : {Image(64, 64), faint}) {
    try {
      make_own_level(picture, 200);
      ADD_FAILURE() << "made a level";
    } catch (const MakerError& e) {
      EXPECT_STREQ(e.what(), "there is nothing in this picture");
    }
  }
}

TEST(LevelLink, EveryGridStepAndColourByteReadsBackAsItself) {
  for (int step = 0; step <= kLinkGridSteps; ++step)
    ASSERT_EQ(link_step(link_coordinate(step)), step);
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    ASSERT_EQ(link_srgb(link_colour(b)), b);
  }
  EXPECT_FLOAT_EQ(link_coordinate(0), -level_size / 2);
  EXPECT_FLOAT_EQ(link_coordinate(kLinkGridSteps), level_size / 2);
}

TEST(LevelLink, AcceptsNoMoreTrianglesThanTheLevelLoader) {
  EXPECT_LE(kMaxLinkTriangles, engine::kLevelTriangleLimit);
}

}  // namespace
}  // namespace shardsight::maker
