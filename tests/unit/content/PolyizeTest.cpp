// polyize: triangle budget, determinism, the level layout and its mirroring, PNG sources.
#include "polyize/FlatRenderer.hpp"
#include "polyize/LevelBuilder.hpp"
#include "polyize/PngFile.hpp"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace shardsight::tools {
namespace {

// An opaque disc, red on its left half and blue on its right, on transparency.
Image two_colour_disc(int size) {
  Image image(size, size);
  // For size 100 the radius is 40 around (50, 50). Pixels are judged by their centres, so the edge
  // is hard, with no partial alpha.
  const float r = size * 0.4f, c = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - c, dy = y + 0.5f - c;
      if (dx * dx + dy * dy > r * r) continue;
      image.at(x, y) = x < size / 2 ? Rgba{1, 0, 0, 1} : Rgba{0, 0, 1, 1};
    }
  }
  return image;
}

// A wide, flat picture: its width must become the 4.4 units.
Image wide_bar() {
  // The bar is 160 by 40 pixels with a transparent margin, so its height is a quarter of its
  // width.
  Image image(200, 60);
  for (int y = 10; y < 50; ++y)
    for (int x = 20; x < 180; ++x) image.at(x, y) = {0.2f, 0.8f, 0.3f, 1};
  return image;
}

// Sets the two options the tests vary and leaves the rest at their defaults.
PolyizeOptions with(int triangles, std::uint32_t seed = 1) {
  PolyizeOptions options;
  options.triangles = triangles;
  options.seed = seed;
  return options;
}

TEST(Polyize, ReachesTheTriangleTargetWithinFivePercent) {
  const EmojiFont font;
  struct Case {
    const char* source;
    int triangles;
  };
  const Case cases[] = {{"U+1F34E", 150}, {"U+1F431", 400}, {"U+1F600", 700}, {"U+1F98B", 900}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const BuiltLevel level = build_level(load_source(c.source, ".", font), "t", with(c.triangles));
    const double count = static_cast<double>(level.mesh.triangle_count());
    // Five percent of 150 is 7.5, so 143 to 157 triangles pass.
    EXPECT_NEAR(count, c.triangles, c.triangles * 0.05);
  }
  const BuiltLevel disc = build_level(two_colour_disc(128), "disc", with(250));
  EXPECT_NEAR(static_cast<double>(disc.mesh.triangle_count()), 250, 250 * 0.05);
}

TEST(Polyize, SameInputsGiveTheSameBytes) {
  const EmojiFont font;
  const Image cat = load_source("U+1F431", ".", font);
  const BuiltLevel a = build_level(cat, "cat", with(350, 7));
  // The source is loaded afresh for the second build, so drawing the glyph has to be repeatable
  // too.
  const BuiltLevel b = build_level(load_source("U+1F431", ".", font), "cat", with(350, 7));
  EXPECT_TRUE(a.glb == b.glb);
  // The seed moves the inner points, so another seed is another file.
  const BuiltLevel c = build_level(cat, "cat", with(350, 8));
  EXPECT_FALSE(a.glb == c.glb);
}

TEST(Polyize, GivesEveryTriangleItsOwnThreeVertices) {
  const BuiltLevel level = build_level(two_colour_disc(96), "disc", with(200));
  // The loop below relies on this layout: three vertices of four colour components are twelve
  // floats a triangle.
  ASSERT_EQ(level.mesh.vertex_count(), level.mesh.triangle_count() * 3);
  for (size_t t = 0; t < level.mesh.triangle_count(); ++t) {
    const float* c = &level.mesh.colours[t * 12];
    // The second and third vertices must equal the first exactly, since a flat colour is copied,
    // not interpolated.
    for (int v = 1; v < 3; ++v)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(c[v * 4 + k], c[k]) << "flat colour of triangle " << t;
  }
}

TEST(Polyize, LaysThePictureFlatCentredWithItsLargerSideAtTheLevelSize) {
  struct Case {
    const char* name;
    Image image;
    bool wide;
  };
  const Case cases[] = {{"disc", two_colour_disc(120), false}, {"bar", wide_bar(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LevelMesh mesh = build_level(c.image, c.name, with(200)).mesh;
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < mesh.vertex_count(); ++i)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], mesh.positions[i * 3 + k]);
        hi[k] = std::max(hi[k], mesh.positions[i * 3 + k]);
      }
    // The margins around both pictures must not count: the painted shape, not the image, is scaled
    // to the level size.
    EXPECT_FLOAT_EQ(std::max(hi[0] - lo[0], hi[1] - lo[1]), level_size);
    EXPECT_NEAR(lo[0] + hi[0], 0, 1e-4);
    EXPECT_NEAR(lo[1] + hi[1], 0, 1e-4);
    EXPECT_EQ(lo[2], 0.0f);
    EXPECT_EQ(hi[2], 0.0f);
    if (c.wide) {
      // The bar's sides are 4 to 1, so its height should be near a quarter of its width;
      // stretching it to a square would fail here.
      EXPECT_LT(hi[1] - lo[1], (hi[0] - lo[0]) * 0.5f);
    }
  }
}

TEST(Polyize, PictureReadsCorrectlyAfterTheSolutionHalfTurn) {
  // The camera looks along +z with x to the right. The half turn about y of the solution
  // orientation (Euler 180, 0, 180) sends (x, y, z) to (−x, y, −z).
  const LevelMesh mesh = build_level(two_colour_disc(120), "disc", with(200)).mesh;
  // Red is painted on the image's left, so it must appear at negative screen x. A mirrored picture
  // would put its triangles under misplaced.
  int left_red = 0, right_blue = 0, misplaced = 0;
  for (size_t t = 0; t < mesh.triangle_count(); ++t) {
    float screen_x = 0;
    // Averages the x of the three corners, negated by the half turn. Vertex v of triangle t starts
    // at float (t * 3 + v) * 3, so triangle 2, vertex 1 starts at 21.
    for (int v = 0; v < 3; ++v) screen_x += -mesh.positions[(t * 3 + v) * 3] / 3;
    // The first vertex speaks for the whole triangle because the colour is flat.
    const float red = mesh.colours[t * 12], blue = mesh.colours[t * 12 + 2];
    if (std::abs(screen_x) < 0.3f) continue;  // triangles across the middle mix both
    if (red > 0.9f && screen_x < 0)
      ++left_red;
    else if (blue > 0.9f && screen_x > 0)
      ++right_blue;
    else
      ++misplaced;
  }
  // These minimums stop the test from passing when few triangles were sorted at all.
  EXPECT_GT(left_red, 20);
  EXPECT_GT(right_blue, 20);
  EXPECT_EQ(misplaced, 0);
  // Normals +z end up as −z, towards the camera; faces wind counter-clockwise around them.
  for (size_t t = 0; t < mesh.triangle_count(); ++t) {
    const float* p = &mesh.positions[t * 9];
    // The z component of the cross product of two edges from the first corner; it is positive when
    // the corners run counter-clockwise seen from +z.
    const float cross = (p[3] - p[0]) * (p[7] - p[1]) - (p[4] - p[1]) * (p[6] - p[0]);
    EXPECT_GT(cross, 0) << "triangle " << t;
    EXPECT_EQ(mesh.normals[t * 9 + 2], 1.0f);
  }
}

TEST(Polyize, ColoursAreLinearAsGltfWantsThem) {
  // The square has hard edges and one colour, so triangles along its border must come out as the
  // same grey as those inside, untouched by the empty surround.
  Image grey(64, 64);
  for (int y = 8; y < 56; ++y)
    for (int x = 8; x < 56; ++x) grey.at(x, y) = {0.5f, 0.5f, 0.5f, 1};
  const LevelMesh mesh = build_level(grey, "grey", with(60)).mesh;
  // sRGB 0.5 is linear 0.214.
  for (size_t v = 0; v < mesh.vertex_count(); ++v)
    EXPECT_NEAR(mesh.colours[v * 4], 0.214f, 0.002f) << "vertex " << v;
}

TEST(Polyize, ReadsPngSourcesWithAlpha) {
  // The process id in the name keeps test runs side by side from sharing a file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("polyize-test-" + std::to_string(getpid()) + ".png");
  save_png(two_colour_disc(100), path.string());
  const EmojiFont font;
  // A source that names a file is looked up in the folder passed with it, so the path is split
  // into name and parent.
  const Image loaded = load_source(path.filename().string(), path.parent_path().string(), font);
  // Removed before the checks, because a failed ASSERT_EQ leaves the test at once and would leave
  // the file behind.
  std::filesystem::remove(path);
  ASSERT_EQ(loaded.width(), 100);
  // The disc has radius 40 around (50, 50): the corner lies outside it, (30, 50) in the red half
  // and (70, 50) in the blue half. Values of 0 and 1 survive eight-bit storage exactly.
  EXPECT_EQ(loaded.at(0, 0).a, 0.0f);
  EXPECT_EQ(loaded.at(30, 50).r, 1.0f);
  EXPECT_EQ(loaded.at(70, 50).b, 1.0f);
  EXPECT_NEAR(static_cast<double>(build_level(loaded, "png", with(180)).mesh.triangle_count()), 180,
              9);
}

TEST(Polyize, RefusesAFullyTransparentPicture) {
  // With no opaque pixel there is no shape to fill, and polyize must throw instead of returning an
  // empty mesh.
  EXPECT_THROW(polyize(Image(32, 32), with(100)), std::runtime_error);
}

TEST(Polyize, EmojiFontNamesTheMissingCodePoint) {
  const EmojiFont font;
  try {
    // The letter is 0x41, so the sum is 0x10041, the number the message has to spell out.
    font.render(U'A' + 0x10000);  // an unassigned code point
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("U+10041"), std::string::npos) << e.what();
  }
  EXPECT_THROW(parse_code_point("U+XYZ"), std::runtime_error);
  // A lower-case prefix and lower-case digits are accepted, while the line above shows that
  // letters outside hexadecimal are refused.
  EXPECT_EQ(parse_code_point("u+1f431"), 0x1F431u);
}

TEST(Polyize, LevelFileRoundTripsThroughTinyGltf) {
  const BuiltLevel level = build_level(two_colour_disc(80), "disc", with(120));
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  // Parsed straight from the built bytes, so no file is involved.
  ASSERT_TRUE(loader.LoadBinaryFromMemory(&model, &error, &warning, level.glb.data(),
                                          static_cast<unsigned>(level.glb.size())))
      << error;
  EXPECT_TRUE(warning.empty()) << warning;
  // Checked with ASSERT because the next line takes the first primitive by index.
  ASSERT_EQ(model.meshes.at(0).primitives.size(), 1u);
  const tinygltf::Primitive& primitive = model.meshes[0].primitives[0];
  const tinygltf::Accessor& colours = model.accessors.at(primitive.attributes.at("COLOR_0"));
  EXPECT_EQ(colours.type, TINYGLTF_TYPE_VEC4);
  EXPECT_EQ(colours.componentType, TINYGLTF_COMPONENT_TYPE_FLOAT);
  // glTF needs one colour for each vertex, so the counts must agree.
  EXPECT_EQ(colours.count, level.mesh.vertex_count());
  EXPECT_EQ(model.nodes.at(0).name, "disc");
}

TEST(FlatRenderer, FillsTheTrianglesAreaAndNothingElse) {
  // A right triangle of area 31.6 over the top-left of an 8 × 8 picture.
  const std::vector<FlatTriangle> corner{{{0, 8, 0}, {0, 0, 7.9f}, 1, 1, 1}};
  const Image image = render_flat(corner, 8, 8, {0, 0, 0, 1}, 8);
  // White on black makes each pixel's red the share of it that is covered, so the sum is the area
  // in pixels: 8 × 7.9 / 2 = 31.6.
  double sum = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) sum += image.at(x, y).r;
  EXPECT_NEAR(sum, 31.6, 0.7);  // the long edge steps through 8 × 8 taps a pixel
  EXPECT_FLOAT_EQ(image.at(0, 0).r, 1.0f);
  // The corner opposite the right angle must stay background, which also shows that the triangle
  // was not flipped.
  EXPECT_FLOAT_EQ(image.at(7, 7).r, 0.0f);
}

}  // namespace
}  // namespace shardsight::tools
