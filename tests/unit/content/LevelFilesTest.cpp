// Every shipped level file: readable glTF in the layout the game expects, read by the loader that
// plays it (tools::read_level goes through it), a real picture, and exactly what the recipe makes.
#include "ContentPaths.hpp"

#include "polyize/FlatRenderer.hpp"
#include "polyize/LevelBuilder.hpp"
#include "polyize/LevelFile.hpp"
#include "polyize/Recipe.hpp"

#include <gtest/gtest.h>
#include <tiny_gltf.h>

#include <cmath>
#include <set>
#include <tuple>

namespace shardsight::content_test {
namespace {

using tools::LevelMesh;

// Checks the committed levels from the outside in: folder counts and names, agreement with the
// recipe, raw glTF structure, geometry, rendered pixels and finally rebuilt bytes. The tests share
// no state; each reads the catalogue or the recipe from disk again. The flattened list here
// follows catalogue order, then file name order, and the recipe is compared against that sequence.
// A missing pack folder adds nothing to the list, so tests that merely walk it pass over the gap,
// while the count per pack reveals it.
std::vector<std::filesystem::path> all_levels() {
  std::vector<std::filesystem::path> all;
  for (const std::string& folder : catalogue_folders())
    for (const auto& file : level_files(folder)) all.push_back(file);
  return all;
}

TEST(LevelFiles, EveryPackOfTheCatalogueHoldsAtLeastTwelveLevels) {
  const std::vector<std::string> folders = catalogue_folders();
  // Also keeps an empty catalogue from passing because the loop has nothing to check.
  ASSERT_GE(folders.size(), 2u);
  for (const std::string& folder : folders)
    EXPECT_GE(level_files(folder).size(), 12u) << "pack folder " << folder;
}

TEST(LevelFiles, PackFoldersAreNamedOnceEach) {
  const std::vector<std::string> folders = catalogue_folders();
  // A set drops repeats, so equal sizes mean that no folder is listed twice.
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()).size(), folders.size());
}

TEST(LevelFiles, FileNamesNumberTheLevelsInOrder) {
  // Level i of a pack is the i-th file by name; the two-digit prefix makes that order stable.
  for (const std::string& folder : catalogue_folders()) {
    const auto files = level_files(folder);
    for (size_t i = 0; i < files.size(); ++i) {
      // Index 7 gives "07-" and 12 gives "12-". Without the zero, "10-" would sort before "2-".
      const std::string prefix = (i < 10 ? "0" : "") + std::to_string(i) + "-";
      // Searching backwards from position 0 can match only at the start of the name.
      EXPECT_EQ(files[i].filename().string().rfind(prefix, 0), 0u) << files[i];
    }
  }
}

TEST(LevelFiles, RecipeListsExactlyTheShippedFilesInTheirOrder) {
  const auto recipe = tools::read_recipe((source_content() / "levels.recipe").string());
  // The catalogue is the outer loop, so the recipe may mix its packs, but its lines within one
  // pack must follow file name order.
  std::vector<std::filesystem::path> expected;
  for (const std::string& folder : catalogue_folders())
    for (const auto& level : recipe)
      if (level.folder == folder)
        expected.push_back(levels_root() / folder / (level.name + ".glb"));
  EXPECT_EQ(all_levels(), expected);
  EXPECT_EQ(recipe.size(), expected.size()) << "the recipe names a folder outside the catalogue";
}

TEST(LevelFiles, EveryLevelIsAFlatCentredPictureOfTheGameSize) {
  for (const auto& path : all_levels()) {
    SCOPED_TRACE(path.string());
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    // Read directly with tinygltf because LevelMesh does not show how nodes, primitives and
    // accessors are laid out. A failure ends the test here, before the model is indexed.
    ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, path.string())) << error;
    ASSERT_EQ(model.nodes.size(), 1u);
    ASSERT_EQ(model.meshes.size(), 1u);
    EXPECT_EQ(model.nodes[0].mesh, 0);
    size_t triangles = 0;
    for (const tinygltf::Primitive& primitive : model.meshes[0].primitives) {
      EXPECT_EQ(primitive.mode, TINYGLTF_MODE_TRIANGLES);
      for (const char* attribute : {"POSITION", "NORMAL", "COLOR_0"})
        EXPECT_EQ(primitive.attributes.count(attribute), 1u) << attribute;
      const tinygltf::Accessor& positions = model.accessors.at(primitive.attributes.at("POSITION"));
      EXPECT_EQ(positions.type, TINYGLTF_TYPE_VEC3);
      // Three indices make a triangle, or three vertices where the primitive has no indices: a
      // count of 900 is 300 triangles.
      triangles +=
          (primitive.indices >= 0 ? model.accessors.at(primitive.indices).count : positions.count) /
          3;
    }
    EXPECT_GE(triangles, 150u);
    EXPECT_LE(triangles, 900u);

    const LevelMesh mesh = tools::read_level(path.string());
    // The bounds start inside out, so the first vertex replaces both.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < mesh.vertex_count(); ++i) {
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], mesh.positions[i * 3 + k]);
        hi[k] = std::max(hi[k], mesh.positions[i * 3 + k]);
      }
      EXPECT_FLOAT_EQ(mesh.normals[i * 3 + 2], 1.0f) << "vertex " << i;
    }
    EXPECT_EQ(lo[2], 0.0f);
    EXPECT_EQ(hi[2], 0.0f);
    // Only the larger side has to reach the level size; the other depends on the picture's shape.
    EXPECT_NEAR(std::max(hi[0] - lo[0], hi[1] - lo[1]), tools::level_size, 1e-3);
    // The sum of the bounds is twice the centre, so the centre may be off by at most 0.0005.
    EXPECT_NEAR(lo[0] + hi[0], 0.0f, 1e-3);
    EXPECT_NEAR(lo[1] + hi[1], 0.0f, 1e-3);
  }
}

TEST(LevelFiles, EveryLevelRendersAsAColourfulPicture) {
  const tools::Rgba background{0, 0, 0, 1};
  for (const auto& path : all_levels()) {
    SCOPED_TRACE(path.string());
    const tools::Image image =
        tools::render_level(tools::read_level(path.string()), 48, background, 1);
    std::set<std::tuple<int, int, int>> colours;
    // The limit below is an integer division: more than 460 of the 2304 pixels must be painted.
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const tools::Rgba& p = image.at(x, y);
        // Exact black counts as background, so a black part of a picture is not counted as
        // painted.
        if (p.r == 0 && p.g == 0 && p.b == 0) continue;
        ++painted;
        // Cutting each channel to sixteen steps merges near shades: 0.50 and 0.52 both become 7.
        colours.insert(
            {static_cast<int>(p.r * 15), static_cast<int>(p.g * 15), static_cast<int>(p.b * 15)});
      }
    }
    // A real picture fills a good part of its square, and in more than one colour: lost or
    // constant vertex colours would paint a single flat blob.
    EXPECT_GT(painted, 48 * 48 / 5);
    EXPECT_GE(colours.size(), 2u);
  }
}

TEST(LevelFiles, FirstLevelOfEveryPackIsWhatItsRecipeLineMakes) {
  const std::string recipe_path = (source_content() / "levels.recipe").string();
  const tools::EmojiFont font;
  std::set<std::string> done;
  for (const tools::RecipeLevel& r : tools::read_recipe(recipe_path)) {
    // The insertion fails for a folder already seen, so just the first recipe line of each pack is
    // rebuilt.
    if (!done.insert(r.folder).second) continue;
    SCOPED_TRACE(r.folder + "/" + r.name);
    // Settings other than these two keep their defaults, so a changed default can show up here as
    // different bytes.
    tools::PolyizeOptions options;
    options.triangles = r.triangles;
    options.seed = r.seed;
    const tools::BuiltLevel level =
        tools::build_level(tools::load_source(r.source, (source_content()).string(), font),
                           r.folder + "/" + r.name, options);
    // Comparing inside EXPECT_TRUE keeps the bytes out of the failure text. A missing file reads
    // as empty and so fails here as a mismatch.
    EXPECT_TRUE(level.glb == read_bytes(levels_root() / r.folder / (r.name + ".glb")))
        << "run make content to regenerate the level files";
  }
}

}  // namespace
}  // namespace shardsight::content_test
