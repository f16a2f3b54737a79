// polyize reads levels back through the game's loader: what it sees is what the game plays.
#include "../engine/LevelFileBuilder.hpp"
#include "../engine/TempFolder.hpp"
#include "polyize/LevelFile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using shardsight::tools::LevelMesh;
using shardsight::tools::read_level;
using ::testing::HasSubstr;

// Builds one-triangle level files, writes them to a temporary folder and reads them back with
// read_level, once for a file that must load and once for one that must be refused. The accessors
// come first because the primitive refers to them by index; the node that places the mesh and the
// write follow. The folder object stays in scope until the reading is done.
TEST(LevelFileRead, TheMeshNodesTransformIsAppliedAsTheGameShowsIt) {
  LevelFileBuilder level;
  const int positions = level.floats({0, 0, 0, 3, 0, 0, 0, 3, 0}, TINYGLTF_TYPE_VEC3);
  const int normals = level.floats({0, 0, -1, 0, 0, -1, 0, 0, -1}, TINYGLTF_TYPE_VEC3);
  const int colours = level.floats({1, 0, 0, 0, 1, 0, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
  level.primitive({{"POSITION", positions}, {"NORMAL", normals}, {"COLOR_0", colours}});
  tinygltf::Node placed;
  placed.translation = {1, 2, 0};
  placed.scale = {2, 2, 2};
  level.mesh_node(placed);
  TempFolder folder;
  const LevelMesh mesh = read_level(level.write(folder.path() / "placed.glb").string());

  ASSERT_EQ(mesh.vertex_count(), 3u);
  // Scale is applied before translation, as glTF orders them: (3, 0, 0) doubles to (6, 0, 0) and
  // moves to (7, 2, 0).
  const float world[] = {1, 2, 0, 7, 2, 0, 1, 8, 0};
  for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(mesh.positions[i], world[i]) << "coordinate " << i;
  // Colours come back linear, as the file holds them.
  const float linear[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
  // The file holds three components a colour and the mesh four, so each vertex gains alpha 1.
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(mesh.colours[i], linear[i], 1e-6f) << "colour " << i;
}

TEST(LevelFileRead, ColoursTheGameRefusesAreRefusedNamingTheFile) {
  LevelFileBuilder level;
  const int positions = level.floats({0, 0, 0, 3, 0, 0, 0, 3, 0}, TINYGLTF_TYPE_VEC3);
  const int normals = level.floats({0, 0, -1, 0, 0, -1, 0, 0, -1}, TINYGLTF_TYPE_VEC3);
  // Whole numbers, not normalised: no colour the game can draw.
  const int colours =
      level.unsigned_bytes({255, 0, 0, 0, 255, 0, 0, 0, 255}, TINYGLTF_TYPE_VEC3, false);
  level.primitive({{"POSITION", positions}, {"NORMAL", normals}, {"COLOR_0", colours}});
  level.mesh_node();
  TempFolder folder;
  const auto file = level.write(folder.path() / "whole-number-colours.glb");
  try {
    read_level(file.string());
    // Reached only when read_level returns normally; without this line a level that was wrongly
    // accepted would pass the test.
    ADD_FAILURE() << "the level was read";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), HasSubstr("whole-number-colours.glb"));
    // Naming the attribute shows that the colours caused the refusal, not some other fault in the
    // file.
    EXPECT_THAT(e.what(), HasSubstr("COLOR_0"));
  }
}
