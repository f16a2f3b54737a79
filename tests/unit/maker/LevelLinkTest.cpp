// Share links: a made level survives its link bit for bit, in every form it reaches the game, so
// does any level, links of the first version still open, and damaged links are refused with why.
#include "../engine/TempFolder.hpp"
#include "engine/render/GltfLoader.hpp"
#include "engine/render/LevelGeometryCheck.hpp"
#include "maker/LevelLink.hpp"
#include "maker/OwnLevel.hpp"

#include <gtest/gtest.h>
#include <zlib.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace shardsight::maker {
namespace {

// A disc of smooth colour ramps crossed by a dark band, on transparency: outline, colour edges
// and inner points all show up in the level.
Image ramp_disc(int size) {
  // Pixels outside the disc are skipped below and keep the value a new image starts with. At size
  // 160 the centre is 80 and the radius 72, so 8 empty pixels stay on each side and the whole
  // outline lies inside the picture.
  Image image(size, size);
  const float r = size * 0.45f, c = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      if (dx * dx + dy * dy > r * r) continue;
      const float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      // The band leans: its middle moves half a pixel sideways for each pixel down. At size 100 it
      // reaches 6 pixels to either side, measured along the row.
      const bool band = std::abs(dx - dy * 0.5f) < size * 0.06f;
      image.at(x, y) = band ? Rgba{0.05f, 0.05f, 0.1f, 1} : Rgba{u, v, 1 - u * v, 1};
    }
  }
  return image;
}

// Writes base64 with '-' and '_' and no padding, independently of the encoder under test, so that
// bytes altered by hand can be made a payload again. Three bytes become exactly four characters.
std::string base64url(const std::vector<std::uint8_t>& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  std::uint32_t group = 0;
  int bits = 0;
  for (const std::uint8_t b : bytes) {
    group = group << 8 | b;
    // After each byte the leftover is 2, 4 or 0 bits. Bits already written stay in the group and
    // move up; the mask with 63 keeps them out of the next character.
    for (bits += 8; bits >= 6; bits -= 6) out += alphabet[(group >> (bits - 6)) & 63];
  }
  // A last group of 2 or 4 bits is filled with zeros on the right. The single byte 255 gives '_'
  // for its top six bits, then 3 << 4 = 48, which is 'w'.
  if (bits > 0) out += alphabet[(group << (6 - bits)) & 63];
  return out;
}

// The inverse of base64url, for a bare payload only. It does not check its input: a character
// outside the alphabet makes find return npos, whose set bits would spoil the bytes around it, so
// addresses and white space must be gone before the call.
std::vector<std::uint8_t> bytes_of(const std::string& link) {
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::vector<std::uint8_t> out;
  std::uint32_t group = 0;
  int bits = 0;
  for (const char c : link) {
    group = group << 6 | static_cast<std::uint32_t>(alphabet.find(c));
    // The subtraction inside the shift both picks the byte and leaves the count of bits still
    // waiting. Fewer than 8 bits at the end are the filling base64url added, and they are dropped.
    if ((bits += 6) >= 8) out.push_back(static_cast<std::uint8_t>(group >> (bits -= 8)));
  }
  return out;
}

// A version 2 payload whose check value (zlib's CRC-32, least significant byte first) is made
// again after `change` has changed its bytes: damage the check cannot tell, to reach the reader.
std::string resealed(const std::string& link, void (*change)(std::vector<std::uint8_t>&)) {
  std::vector<std::uint8_t> b = bytes_of(link);
  // The old check value goes first, so `change` sees only the bytes it covers and its indices
  // count from the version byte. The payload must have at least 4 bytes, or the size would wrap
  // round.
  b.resize(b.size() - 4);
  change(b);
  const auto crc = static_cast<std::uint32_t>(crc32(0, b.data(), static_cast<uInt>(b.size())));
  // The sum is taken after the change and over all that is left, even when `change` cut it to one
  // byte. A check value of 0x11223344 is appended as 44 33 22 11.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return base64url(b);
}

// One line of the fixture file: the key, the triangle count and the payload without an address,
// parted by white space.
struct OldLink {
  std::string key;
  std::size_t triangles;
  std::string link;
};

// Links the game made before version 2, with the keys it gave their levels.
std::vector<OldLink> version_1_links() {
  std::ifstream file(std::string(SHARDSIGHT_FIXTURES) + "/links/version-1.txt");
  std::vector<OldLink> links;
  for (std::string line; std::getline(file, line);) {
    // Empty lines and lines starting with '#' hold no link. A file that cannot be opened gives an
    // empty list rather than an error, so callers have to check that they got links.
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    OldLink old;
    fields >> old.key >> old.triangles >> old.link;
    links.push_back(old);
  }
  return links;
}

// A mesh of grid points, one colour byte triple a triangle, by hand.
LevelMesh grid_mesh(const std::vector<std::array<int, 2>>& points,
                    const std::vector<std::array<int, 3>>& triangles,
                    const std::vector<std::array<std::uint8_t, 3>>& colours) {
  LevelMesh mesh;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    // Corners are written out for each triangle and not shared: 9 position values, 9 normal values
    // and 12 colour values a triangle. The normal is (0, 0, 1) whichever way the triangle is
    // wound.
    for (const int i : triangles[t]) {
      mesh.positions.insert(mesh.positions.end(),
                            {link_coordinate(points[i][0]), link_coordinate(points[i][1]), 0.0f});
      mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
      // The colours are used in turn, so with two colours the triangles get 0, 1, 0, 1. The list
      // must not be empty, since its size is the divisor.
      const auto& c = colours[t % colours.size()];
      mesh.colours.insert(mesh.colours.end(),
                          {link_colour(c[0]), link_colour(c[1]), link_colour(c[2]), 1.0f});
    }
  }
  return mesh;
}

// The same mesh with triangle t moved to place order[t], each one's corners turned by t % 3
// and every fifth wound the other way: as a level from anywhere may come.
LevelMesh jumbled(const LevelMesh& mesh) {
  const std::size_t count = mesh.triangle_count();
  LevelMesh out = mesh;
  for (std::size_t t = 0; t < count; ++t) {
    // Places are all different as long as the count is no multiple of 7919; the levels used here
    // have a few hundred triangles. With 200 triangles, triangle 0 goes to 13 and triangle 1 to
    // 132.
    const std::size_t to = (t * 7919 + 13) % count;  // a prime step: every place once
    for (std::size_t k = 0; k < 3; ++k) {
      std::size_t from_corner = (k + t) % 3;
      // Swapping corners 1 and 2 reverses the winding. Triangle 5 is first turned to 2, 0, 1 and
      // then becomes 1, 0, 2. The normals are copied as they are, so they do not turn over with
      // it.
      if (t % 5 == 0) from_corner = (3 - from_corner) % 3;
      for (int i = 0; i < 3; ++i) {
        out.positions[(to * 3 + k) * 3 + i] = mesh.positions[(t * 3 + from_corner) * 3 + i];
        out.normals[(to * 3 + k) * 3 + i] = mesh.normals[(t * 3 + from_corner) * 3 + i];
      }
      for (int i = 0; i < 4; ++i)
        out.colours[(to * 3 + k) * 4 + i] = mesh.colours[(t * 3 + from_corner) * 4 + i];
    }
  }
  return out;
}

// One triangle over three grid points (x, y) with the given point indices, by hand.
std::vector<std::uint8_t> one_triangle(const int (&points)[3][2], const int (&indices)[3]) {
  // Both counts take two bytes, the low one first. The first version has no check value, so a
  // fault put in here gets to the checks on the level itself.
  std::vector<std::uint8_t> bytes = {1, 3, 0, 1, 0};  // version, 3 points, 1 triangle
  for (const auto& p : points) {
    // x takes the low 12 bits and y the next 12, so both must lie in 0 to 4095. The point (0, 10)
    // is 10 << 12 = 0xA000 and is written 00 A0 00.
    const std::uint32_t v = static_cast<std::uint32_t>(p[0] | p[1] << 12);
    bytes.insert(bytes.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                               static_cast<std::uint8_t>(v >> 16)});
  }
  // Three points need two bits an index. Indices 0, 1, 2 give 0 + 4 + 32 = 36. Two bits can also
  // hold 3, which names no point; the case with an index out of range depends on that.
  bytes.push_back(static_cast<std::uint8_t>(indices[0] | indices[1] << 2 | indices[2] << 4));
  bytes.insert(bytes.end(), {200, 100, 50});
  return bytes;
}

TEST(LevelLink, AMadeLevelComesBackFromItsLinkBitForBit) {
  const Image picture = ramp_disc(160);
  for (const int triangles : kOwnLevelTriangles) {
    SCOPED_TRACE(triangles);
    const LevelMesh mesh = make_own_level(picture, triangles);
    // The maker may miss the count asked for by up to 5 percent: for 400 triangles, 380 to 420
    // pass.
    EXPECT_NEAR(static_cast<double>(mesh.triangle_count()), triangles, triangles * 0.05);
    const std::string link = encode_level_link(mesh);
    const LevelMesh back = decode_level_link(link);
    const std::string key = own_level_key(mesh);
    // Comparing the encoded files compares the two meshes byte for byte, with no tolerance. The
    // key is an argument of the encoder, so both calls get the same one.
    EXPECT_EQ(encode_glb(back, key), encode_glb(mesh, key));
    EXPECT_EQ(own_level_key(back), key);
    EXPECT_EQ(encode_level_link(back), link);
    EXPECT_TRUE(std::regex_match(key, std::regex("u[0-9a-f]{10}"))) << key;
    // The decoder refuses links longer than kMaxLinkChars, so the largest level on offer has to
    // stay below it.
    EXPECT_LT(link.size(), kMaxLinkChars);
  }
}

TEST(LevelLink, ALinksLevelIsALevelTheGamesLoaderPlays) {
  TempFolder dir;
  // The level goes through a link first, so the loader gets what a player who opens a link would
  // get, not the mesh fresh from the maker.
  const LevelMesh mesh = decode_level_link(encode_level_link(make_own_level(ramp_disc(120), 400)));
  const std::string key = own_level_key(mesh);
  const std::vector<unsigned char> glb = encode_glb(mesh, key);
  const auto path = dir.path() / (key + ".glb");
  // The stream is a temporary and is destroyed at the end of this statement, which writes out and
  // closes the file. Held in a named variable, it could still have bytes in its buffer when the
  // loader reads the path.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
  const engine::LevelModel model = engine::load_level_model(path);
  std::size_t vertices = 0;
  // Indices are counted and not stored vertices, so the sum is three a triangle even if the loader
  // lets triangles share a vertex.
  for (const auto& indices : model.mesh->submeshes) vertices += indices.size();
  EXPECT_EQ(vertices, mesh.vertex_count());
  // The loader draws sRGB: the link's own colour bytes.
  const std::uint8_t red = link_srgb(mesh.colours[0]);
  EXPECT_NEAR(model.mesh->colors[model.mesh->submeshes[0][0]][0], red / 255.0f, 1e-3);
}

TEST(LevelLink, DifferentLevelsHaveDifferentKeysAndTheSameLevelTheSameOne) {
  const Image picture = ramp_disc(120);
  const std::string a = own_level_key(make_own_level(picture, 200));
  // The level is made a second time from the picture, so this also needs the maker to give the
  // same result on each run.
  EXPECT_EQ(own_level_key(make_own_level(picture, 200)), a);
  EXPECT_NE(own_level_key(make_own_level(picture, 200, 2)), a);
  EXPECT_NE(own_level_key(make_own_level(picture, 400)), a);
}

TEST(LevelLink, AnyLevelComesBackExactlyHoweverItsTrianglesAreOrdered) {
  const LevelMesh made = make_own_level(ramp_disc(120), 400);
  // A fan of 300 triangles on one point: more than the walk looks at around a point.
  std::vector<std::array<int, 2>> fan_points{{2000, 2000}};
  std::vector<std::array<int, 3>> fan;
  for (int i = 0; i < 300; ++i) {
    const double a = i * 2 * M_PI / 300;
    // The rim has radius 1900 around (2000, 2000), so its coordinates run from 100 to 3900 and
    // stay on the grid. Neighbours are about 40 steps apart, too far for rounding to make two of
    // them one point.
    fan_points.push_back({2000 + static_cast<int>(std::lround(1900 * std::cos(a))),
                          2000 + static_cast<int>(std::lround(1900 * std::sin(a)))});
    // Point 0 is the centre, so rim point i has index 1 + i. The remainder closes the fan: the
    // last triangle is {0, 300, 1}.
    fan.push_back({0, 1 + i, 1 + (i + 1) % 300});
  }
  struct Case {
    const char* what;
    LevelMesh mesh;
  };
  // The single triangle reaches the ends of the grid, 0 and 4095. In the case with a shared edge,
  // points 0 and 1 belong to all four triangles, and the last repeats the first's points but takes
  // the second colour, so a coder that merged equal triangles would lose it.
  const Case cases[] = {
      {"a made level", made},
      {"a made level jumbled", jumbled(made)},
      {"one triangle", grid_mesh({{0, 0}, {4095, 0}, {0, 4095}}, {{0, 1, 2}}, {{255, 0, 7}})},
      {"two pieces, one wound the other way",
       grid_mesh({{0, 0}, {100, 0}, {0, 100}, {3000, 3000}, {3100, 3000}, {3000, 3100}},
                 {{0, 1, 2}, {3, 5, 4}}, {{1, 2, 3}, {250, 251, 252}})},
      {"three triangles on one edge, and one twice",
       grid_mesh({{0, 0}, {1000, 0}, {500, 800}, {500, -800 + 4000}, {500, 300}},
                 {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}, {0, 1, 2}}, {{10, 20, 30}, {40, 50, 60}})},
      {"a fan", grid_mesh(fan_points, fan, {{0, 0, 0}, {255, 255, 255}, {128, 64, 32}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelMesh back = decode_level_link(encode_level_link(c.mesh));
    // The order of the triangles and of the corners within each is part of the encoded bytes, so
    // the link has to keep both, not just the same shape.
    EXPECT_EQ(encode_glb(back, "k"), encode_glb(c.mesh, "k"));
    EXPECT_EQ(own_level_key(back), own_level_key(c.mesh));
  }
  // Jumbled, the same level costs more.
  EXPECT_LT(encode_level_link(made).size(), encode_level_link(jumbled(made)).size());
}

TEST(LevelLink, AMadeLevelIsAlreadyInItsLinksForm) {
  const LevelMesh made = make_own_level(ramp_disc(120), 200);
  // Putting a made level in link form must change nothing, or the level its maker plays would
  // differ from the one that is shared.
  EXPECT_EQ(encode_glb(in_link_form(made), "k"), encode_glb(made, "k"));
  // A level from elsewhere, put in the link's form, stays in it and comes back from its link.
  const LevelMesh put = in_link_form(jumbled(made));
  EXPECT_EQ(encode_glb(in_link_form(put), "k"), encode_glb(put, "k"));
  EXPECT_EQ(encode_glb(decode_level_link(encode_level_link(put)), "k"), encode_glb(put, "k"));
  // Putting the triangles in the link's order is what saves characters: both sides hold the same
  // jumbled level, before and after.
  EXPECT_LT(encode_level_link(put).size(), encode_level_link(jumbled(made)).size());
}

TEST(LevelLink, LinksOfTheFirstVersionOpenAsTheyDid) {
  const std::vector<OldLink> links = version_1_links();
  // Without this, a fixture file that failed to open would leave the loop below with nothing to do
  // and the test would pass.
  ASSERT_EQ(links.size(), 4u);
  for (const OldLink& old : links) {
    SCOPED_TRACE(old.key);
    const LevelMesh mesh = decode_level_link("https://shardsight.example/#level=" + old.link);
    EXPECT_EQ(mesh.triangle_count(), old.triangles);
    // The key hashes the first form's bytes, which only the very same level makes again.
    EXPECT_EQ(own_level_key(mesh), old.key);
    // Shared again, in the new form, it is the same level in at most half the characters.
    const std::string again = encode_level_link(mesh);
    EXPECT_EQ(encode_glb(decode_level_link(again), "k"), encode_glb(mesh, "k"));
    // The half is asked of the level put in link form, not of `again`, which also keeps the old
    // order of the triangles. An old link of 8000 characters must come down to 4000 or fewer.
    EXPECT_LE(encode_level_link(in_link_form(mesh)).size() * 2, old.link.size());
  }
}

TEST(LevelLink, EveryChangedByteOrCharacterIsRefused) {
  const std::string good = encode_level_link(make_own_level(ramp_disc(100), 200));
  const std::vector<std::uint8_t> bytes = bytes_of(good);
  int refused = 0, tried = 0;
  // Counts instead of failing at once, since there are thousands of links. Only a MakerError
  // counts as a refusal: an accepted link leaves `refused` behind `tried`, and another exception
  // escapes and fails the test.
  auto expect_refused = [&](const std::string& link) {
    ++tried;
    try {
      decode_level_link(link);
    } catch (const MakerError&) {
      ++refused;
    }
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      // Each trial starts from a fresh copy, so exactly one bit is wrong, be it in the version,
      // the level or the check value itself.
      std::vector<std::uint8_t> b = bytes;
      b[i] ^= static_cast<std::uint8_t>(1u << bit);
      expect_refused(base64url(b));
    }
  }
  static const std::string alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  // The step through the alphabet is 1 + i % 63, from 1 to 63, so the new character always
  // differs: 'A' becomes 'B' at i = 0 and '_' at i = 62. In the last character the change may
  // touch only filling bits, and that must be refused too.
  for (std::size_t i = 0; i < good.size(); ++i) {
    // Another character of the alphabet, and ones the reader takes away around a payload.
    for (const char c : {alphabet[(alphabet.find(good[i]) + 1 + i % 63) % 64], ' ', '.', '&'}) {
      std::string link = good;
      // The character is replaced, not pushed aside. A reader that takes the space away is left
      // with a payload one character short and has to notice.
      link[i] = c;
      expect_refused(link);
    }
  }
  EXPECT_EQ(refused, tried);
  // Makes sure the loops really ran: 8 flips a byte and 4 replacements a character.
  EXPECT_EQ(tried, static_cast<int>(bytes.size() * 8 + good.size() * 4));
}

TEST(LevelLink, ThePayloadIsFoundHoweverTheLinkIsPassedOn) {
  const LevelMesh mesh = make_own_level(ramp_disc(100), 200);
  const std::string payload = encode_level_link(mesh);
  const std::vector<unsigned char> glb = encode_glb(mesh, "k");
  const std::string address = "https://shardsight.example/play/#level=";
  // A mail program's lines: 76 characters, "\r\n" between them, and a reply's "> " before each.
  std::string wrapped = address, quoted = "> " + address;
  // The last piece may be shorter than 76, which substr allows. The quoted text ends with an empty
  // "> " line, so quote marks also follow the payload.
  for (std::size_t i = 0; i < payload.size(); i += 76) {
    wrapped += payload.substr(i, 76) + "\r\n";
    quoted += payload.substr(i, 76) + "\r\n> ";
  }
  const std::string half = payload.substr(0, payload.size() / 2);
  const std::string rest = payload.substr(payload.size() / 2);
  struct Case {
    const char* what;
    std::string link;
  };
  // The escapes %23, %2B, %3A and %3D stand for '#', '+', ':' and '='. What follows '&' or '?' is
  // largely made of characters a payload may have, so the reader must end the payload at the sign;
  // dropping foreign characters alone would join the rest to it.
  const Case cases[] = {
      {"the payload alone", payload},
      {"the fragment", "#level=" + payload},
      {"an address", address + payload},
      {"white space around", "  " + address + payload + "\n"},
      {"wrapped by a mail program", wrapped},
      {"quoted in a reply", quoted},
      {"a space in it", address + half + " " + rest},
      {"a line break in it", address + half + "\n" + rest},
      {"a full stop after it", "Play this: " + address + payload + "."},
      {"in brackets", "(" + address + payload + ")"},
      {"in angle brackets", "<" + address + payload + ">"},
      {"a slash after it", address + payload + "/"},
      {"%23 for #", "https://shardsight.example/play/%23level=" + payload},
      {"tracking parameters", address + payload + "&utm_source=chat&utm_medium=share"},
      {"a query after it", address + payload + "?fbclid=IwAR0abc"},
      {"the game's scheme", "web+shardsight:level=" + payload},
      {"the scheme percent-escaped", "web%2Bshardsight%3Alevel%3D" + payload},
      {"the scheme as a page's fragment",
       "https://shardsight.example/#web%2Bshardsight%3Alevel%3D" + payload},
      {"the scheme in a fragment of the first form",
       "#level=web%2Bshardsight%3Alevel%3D" + payload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The payload is compared on its own first, so a failure shows whether finding it or decoding
    // it went wrong.
    EXPECT_EQ(level_link_payload(c.link), payload);
    EXPECT_EQ(encode_glb(decode_level_link(c.link), "k"), glb);
  }
}

TEST(LevelLink, TheWebAppsProtocolHandlerOpensALinkOfTheGamesScheme) {
  std::ifstream file(std::string{SHARDSIGHT_SOURCE_DIR} + "/web/manifest.webmanifest");
  const nlohmann::json manifest = nlohmann::json::parse(file);
  const auto& handlers = manifest.at("protocol_handlers");
  ASSERT_EQ(handlers.size(), 1u);
  EXPECT_EQ(handlers[0].at("protocol"), "web+shardsight");
  // This copies the text out of the manifest, so the replacement below changes only the copy.
  std::string url = handlers[0].at("url");
  const std::size_t slot = url.find("%s");
  ASSERT_NE(slot, std::string::npos);

  // The browser puts the whole link into the slot, percent-encoded.
  const LevelMesh mesh = make_own_level(ramp_disc(100), 200);
  // The payload needs no escaping: letters, digits, '-' and '_' stand for themselves in a
  // percent-encoded address. Only the scheme's '+', ':' and '=' are escaped.
  url.replace(slot, 2, "web%2Bshardsight%3Alevel%3D" + encode_level_link(mesh));
  EXPECT_EQ(encode_glb(decode_level_link(url), "k"), encode_glb(mesh, "k"));
}

TEST(LevelLink, DamagedLinksAreRefusedWithTheirReason) {
  // Links of the first version, as they were shared.
  const std::string old = version_1_links().at(0).link;
  const std::vector<std::uint8_t> bytes = bytes_of(old);
  // Changes a copy of an old link's bytes. With no check value to make again, the fault goes
  // straight to the reader.
  auto changed = [&](auto change) {
    std::vector<std::uint8_t> b = bytes;
    change(b);
    return base64url(b);
  };
  const std::string good = encode_level_link(make_own_level(ramp_disc(100), 200));
  const std::vector<std::uint8_t> good_bytes = bytes_of(good);
  // Unlike resealed, this leaves the old check value in place, so a link of the second version
  // must fail on the check.
  auto flipped = [](const std::string& link, std::size_t byte, std::uint8_t bits) {
    std::vector<std::uint8_t> b = bytes_of(link);
    b[byte] ^= bits;
    return base64url(b);
  };
  struct Case {
    const char* what;
    std::string link;
    const char* reason;
  };
  // The order of the checks shows in the reasons. A cut link of version 2 is "damaged", because
  // its check value fails before anything is read, while a resealed one gets as far as its counts.
  // One character more than a multiple of four holds 6 bits, less than a byte, so that length is
  // refused outright. The points (0, 0), (10, 10), (20, 20) lie on one line: 10 * 20 - 10 * 20 =
  // 0.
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
      {"standard base64 characters", "+/" + old.substr(2), "character no level link has"},
      {"padding", old + "==", "character no level link has"},
      {"a length no base64 has", old.substr(0, old.size() / 4 * 4 + 1),
       "not a level link (its length is wrong)"},
      {"too long", std::string(kMaxLinkChars + 1, 'A'), "too long"},
      {"another version", changed([](auto& b) { b[0] = 9; }), "another version of the game"},
      {"index out of range", base64url(one_triangle({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 3})),
       "triangle 1 uses a point it does not have"},
      {"degenerate", base64url(one_triangle({{0, 0}, {10, 10}, {20, 20}}, {0, 1, 2})),
       "triangle 1 has no area"},
      {"two indices the same", base64url(one_triangle({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 1})),
       "triangle 1 has no area"},
      // The second version: its check value first, then what a reader must refuse behind it.
      {"version 2 truncated", base64url({good_bytes.begin(), good_bytes.end() - 10}), "damaged"},
      {"version 2 with a bit changed", flipped(good, 20, 4), "damaged"},
      {"version 2 with a byte too many", resealed(good, [](auto& b) { b.push_back(0); }),
       "more bytes than its level"},
      {"version 2 with no triangles", resealed(good, [](auto& b) { b[1] = b[2] = 0; }),
       "counts are out of range"},
      {"version 2 with too many triangles",
       resealed(good, [](auto& b) { b[1] = 0x11, b[2] = 0x27; }), "counts are out of range"},
      {"version 2 with no body", resealed(good, [](auto& b) { b.resize(1); }), "cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      decode_level_link(c.link);
      ADD_FAILURE() << "accepted";
    } catch (const MakerError& e) {
      // The reason needs to be only a part of the message, which leaves room for details around
      // it. The message must be a single line.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
  }
  // The hand-made form itself is a level: the faults above are the only thing wrong.
  EXPECT_EQ(decode_level_link(base64url(one_triangle({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2})))
                .triangle_count(),
            1u);
  // Resealing with no change must give a link that opens; otherwise the resealed cases above could
  // be refused for a wrong check value.
  EXPECT_EQ(decode_level_link(resealed(good, [](auto&) {})).triangle_count(),
            decode_level_link(good).triangle_count());
}

TEST(LevelLink, APictureWithNothingInItMakesNoLevel) {
  Image faint(64, 64);
  // Colours are premultiplied, so this is white at a tenth of full opacity: there is something in
  // each pixel, but too faint to make a level of.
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
  // The last step is included, as it is the far edge of the level. ASSERT stops at the first
  // mismatch instead of reporting thousands.
  for (int step = 0; step <= kLinkGridSteps; ++step)
    ASSERT_EQ(link_step(link_coordinate(step)), step);
  // The counter is an int because a byte would go from 255 back to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    ASSERT_EQ(link_srgb(link_colour(b)), b);
  }
  EXPECT_FLOAT_EQ(link_coordinate(0), -level_size / 2);
  EXPECT_FLOAT_EQ(link_coordinate(kLinkGridSteps), level_size / 2);
}

TEST(LevelLink, AcceptsNoMoreTrianglesThanTheLevelLoader) {
  // Otherwise a link could decode without an error and its level then be refused by the loader.
  EXPECT_LE(kMaxLinkTriangles, engine::kLevelTriangleLimit);
}

}  // namespace
}  // namespace shardsight::maker
