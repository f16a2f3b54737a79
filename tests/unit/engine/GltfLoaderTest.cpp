// Level files read into templates, and the level objects they build in a scene.
#include "LevelFileTest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;

// Reads valid level files and checks the object each one becomes: a single scene object with a
// mesh, a scale and one material for each primitive. The files are samples or are put together by
// LevelFileBuilder, written to a temporary folder and instantiated in the fixture's scene. Between
// file and object, colours turn from linear to display values and the node hierarchy is folded
// into the vertices and one local scale. The last test instantiates one template several times to
// see what the copies share.
TEST_F(LevelFile, VertexColouredSampleBuildsOneObjectWithMeshRendererAndScale) {
  SceneObject& level = instantiate(samples / "BoxVertexColors.gltf");

  EXPECT_EQ(level.name(), "BoxVertexColors");
  EXPECT_EQ(level.child_count(), 0u);
  EXPECT_EQ(level.transform().local_scale(), Vec3(1.0f));
  const Mesh& mesh = mesh_of(level);
  // A cube has 8 corners, but each of its 6 faces needs its own normals, hence 24 vertices. Two
  // triangles a face make the 36 indices below.
  ASSERT_EQ(mesh.positions.size(), 24u);
  ASSERT_EQ(mesh.normals.size(), 24u);
  ASSERT_EQ(mesh.colors.size(), 24u);
  ASSERT_EQ(mesh.submeshes.size(), 1u);
  EXPECT_EQ(mesh.submeshes[0].size(), 36u);
  // The order of the corners decides which way a triangle faces, so the first two triangles are
  // compared index by index.
  EXPECT_THAT(std::vector<std::uint32_t>(mesh.submeshes[0].begin(), mesh.submeshes[0].begin() + 6),
              ElementsAre(0u, 2u, 1u, 0u, 3u, 2u));
  // The sample colours each corner of the unit cube by its position.
  for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
    // The corners have only 0 and 1 as coordinates, and the step from linear to display colour
    // leaves both unchanged.
    expect_near(mesh.colors[v], Color(mesh.positions[v], 1.0f), "colour " + std::to_string(v));
    EXPECT_NEAR(glm::length(mesh.normals[v]), 1.0f, 1e-5f) << "normal " << v;
  }
  expect_near(mesh.normals[0], Vec3(0, 0, -1), "normal 0");
  ASSERT_EQ(materials_of(level).size(), 1u);
  EXPECT_EQ(materials_of(level)[0]->shading(), Shading::AdditiveColor);
}

TEST_F(LevelFile, EachPrimitiveBecomesASubMeshWithItsOwnMaterialInBothFormats) {
  LevelFileBuilder builder;
  // A quad with positions and normals interleaved in one strided view, colours as bytes.
  std::vector<float> interleaved = {
      0, 0, 0, 0, 0, -1, 1, 0, 0, 0, 0, -1, 1, 1, 0, 0, 0, -1, 0, 1, 0, 0, 0, -1,
  };
  // The builder takes raw bytes for a view, so the floats are copied over unchanged.
  std::vector<std::uint8_t> bytes(interleaved.size() * sizeof(float));
  std::memcpy(bytes.data(), interleaved.data(), bytes.size());
  // The stride is six floats, or 24 bytes: a position and then its normal. The normals' accessor
  // therefore starts three floats in and steps over the next position each time.
  const int quad = builder.view(bytes, 6 * sizeof(float));
  builder.primitive(
      {{"POSITION",
        builder.accessor(quad, 0, TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 4)},
       {"NORMAL", builder.accessor(quad, 3 * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                                   TINYGLTF_TYPE_VEC3, 4)},
       {"COLOR_0",
        builder.unsigned_bytes({255, 0, 0, 255, 0, 255, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255},
                               TINYGLTF_TYPE_VEC4, true)}},
      builder.unsigned_shorts({0, 1, 2, 0, 2, 3}, TINYGLTF_TYPE_SCALAR, false), "Sky");
  // A triangle without indices, colours as float vec3.
  builder.primitive({{"POSITION", builder.floats({2, 0, 0, 3, 0, 0, 2, 1, 0}, TINYGLTF_TYPE_VEC3)},
                     {"NORMAL", builder.floats({0, 1, 0, 0, 1, 0, 0, 1, 0}, TINYGLTF_TYPE_VEC3)},
                     {"COLOR_0", builder.floats({1, 1, 0, 0, 1, 1, 1, 0, 1}, TINYGLTF_TYPE_VEC3)}},
                    -1, "Sun");
  builder.mesh_node();

  // The same model is written as JSON and as binary and must read back alike.
  for (const char* name : {"two.gltf", "two.glb"}) {
    SCOPED_TRACE(name);
    SceneObject& level = instantiate(builder.write(folder.path() / name));
    const Mesh& mesh = mesh_of(level);
    // Four quad vertices and three triangle vertices share one list. The second primitive has no
    // indices, so it counts 0, 1, 2, which become 4, 5, 6 behind the quad.
    ASSERT_EQ(mesh.positions.size(), 7u);
    EXPECT_THAT(mesh.submeshes,
                ElementsAre(ElementsAre(0u, 1u, 2u, 0u, 2u, 3u), ElementsAre(4u, 5u, 6u)));
    expect_near(mesh.positions[2], Vec3(1, 1, 0), "position 2");
    expect_near(mesh.normals[3], Vec3(0, 0, -1), "normal 3");
    expect_near(mesh.positions[6], Vec3(2, 1, 0), "position 6");
    expect_near(mesh.normals[6], Vec3(0, 1, 0), "normal 6");
    // The second colour has an alpha byte of 0, which must survive and not be replaced by full
    // opacity.
    expect_near(mesh.colors[1], Color(0, 1, 0, 0), "colour 1");
    expect_near(mesh.colors[2], Color(0, 0, 1, 1), "colour 2");
    // Vertex 5 is the triangle's second. Its colour is stored without alpha and gets 1.
    expect_near(mesh.colors[5], Color(0, 1, 1, 1), "colour 5");
    const auto& materials = materials_of(level);
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0]->name(), "Sky");
    EXPECT_EQ(materials[1]->name(), "Sun");
    EXPECT_NE(materials[0], materials[1]);
    EXPECT_EQ(materials[1]->shading(), Shading::AdditiveColor);
  }
}

TEST_F(LevelFile, LinearColoursOfEveryEncodingBecomeDisplayColours) {
  struct Case {
    const char* encoding;
    std::function<int(LevelFileBuilder&)> colours;
    Color expected;
  };
  const float half_bright = 0.21404114f;  // sRGB 0.5
  const Case cases[] = {
      {"float vec3",
       [&](LevelFileBuilder& b) {
         // 0.001 lies in the straight part of the sRGB curve near black, where the value is
         // multiplied by 12.92 to give 0.01292. The power formula used for brighter values would
         // give something else.
         return b.floats({half_bright, 0.001f, 1, half_bright, 0.001f, 1, half_bright, 0.001f, 1},
                         TINYGLTF_TYPE_VEC3);
       },
       {0.5f, 0.01292f, 1, 1}},
      {"float vec4",
       [&](LevelFileBuilder& b) {
         // Alpha is not a colour and skips the curve: 0.25 stays 0.25, although a linear 0.25 in
         // red would become about 0.54.
         return b.floats(
             {half_bright, 0, 1, 0.25f, half_bright, 0, 1, 0.25f, half_bright, 0, 1, 0.25f},
             TINYGLTF_TYPE_VEC4);
       },
       {0.5f, 0, 1, 0.25f}},
      {"normalised unsigned byte vec4",
       [](LevelFileBuilder& b) {
         // 55 / 255 is about 0.2157, which the curve lifts to 0.5018. The alpha byte is only
         // divided, 64 / 255.
         return b.unsigned_bytes({55, 0, 255, 64, 55, 0, 255, 64, 55, 0, 255, 64},
                                 TINYGLTF_TYPE_VEC4, true);
       },
       {0.5017734f, 0, 1, 64.0f / 255.0f}},
      {"normalised unsigned byte vec3",
       [](LevelFileBuilder& b) {
         return b.unsigned_bytes({55, 255, 0, 55, 255, 0, 55, 255, 0}, TINYGLTF_TYPE_VEC3, true);
       },
       {0.5017734f, 1, 0, 1}},
      {"normalised unsigned short vec4",
       [](LevelFileBuilder& b) {
         // 14027 / 65535 is just under the linear value of a display 0.5, hence 0.4999969.
         // Dividing by 255 or 65536 would miss the expected numbers.
         return b.unsigned_shorts(
             {14027, 65535, 0, 32768, 14027, 65535, 0, 32768, 14027, 65535, 0, 32768},
             TINYGLTF_TYPE_VEC4, true);
       },
       {0.4999969f, 1, 0, 32768.0f / 65535.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    LevelFileBuilder builder = LevelFileBuilder::one_triangle();
    builder.model.meshes[0].primitives[0].attributes["COLOR_0"] = c.colours(builder);
    const Mesh& mesh = mesh_of(instantiate(builder.write(folder.path() / "colours.glb")));
    // The three vertices carry the same colour, so a wrong step from one element to the next shows
    // up in the later ones.
    for (const Color& color : mesh.colors) expect_near(color, c.expected, c.encoding);
  }
}

TEST_F(LevelFile, IndicesOfEveryUnsignedTypeNameTheSameTriangle) {
  struct Case {
    const char* type;
    std::function<int(LevelFileBuilder&)> indices;
  };
  // The order 0, 2, 1 differs from the plain order of the vertices, so a loader that ignored the
  // indices would be caught.
  const Case cases[] = {
      {"unsigned byte",
       [](LevelFileBuilder& b) {
         return b.unsigned_bytes({0, 2, 1}, TINYGLTF_TYPE_SCALAR, false);
       }},
      {"unsigned short",
       [](LevelFileBuilder& b) {
         return b.unsigned_shorts({0, 2, 1}, TINYGLTF_TYPE_SCALAR, false);
       }},
      {"unsigned int",
       [](LevelFileBuilder& b) {
         return b.unsigned_ints({0, 2, 1});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    LevelFileBuilder builder = LevelFileBuilder::one_triangle();
    builder.model.meshes[0].primitives[0].indices = c.indices(builder);
    const Mesh& mesh = mesh_of(instantiate(builder.write(folder.path() / "indices.gltf")));
    EXPECT_THAT(mesh.submeshes, ElementsAre(ElementsAre(0u, 2u, 1u)));
  }
}

// The object keeps the product of the scales along the hierarchy, while moves and turns go into
// the vertices. The test does not compare the baked vertices themselves: it sends them through the
// object's transform and expects the places the file's own hierarchy would give.
TEST_F(LevelFile, NodeHierarchyKeepsItsScaleProductAsLocalScaleAndBakesTheRest) {
  // Sine and cosine of 45 degrees, the half angle a quaternion needs for a quarter turn.
  const float s = std::sqrt(0.5f);
  struct Case {
    const char* hierarchy;
    std::function<void(LevelFileBuilder&)> nodes;
    Vec3 scale;
    // Where the triangle (0, 0, 0), (3, 0, 0), (0, 3, 0) with normal -z shows in the world.
    std::vector<Vec3> world;
    Vec3 world_normal;
  };
  const Case cases[] = {
      {"top-level node with a scale",
       [](LevelFileBuilder& b) {
         tinygltf::Node node;
         node.scale = {1.5, 1.5, 1};
         b.mesh_node(node);
       },
       {1.5f, 1.5f, 1},
       {{0, 0, 0}, {4.5f, 0, 0}, {0, 4.5f, 0}},
       {0, 0, -1}},
      {"mesh node with a scale under a moved, turned and scaled parent",
       [&](LevelFileBuilder& b) {
         tinygltf::Node parent;
         parent.translation = {1, 2, 3};
         parent.rotation = {0, 0, s, s};  // a quarter turn about z
         parent.scale = {2, 2, 2};
         tinygltf::Node child;
         child.scale = {1, 3, 1};
         // The child's scale applies first. Corner (0, 3, 0) becomes (0, 9, 0), the parent doubles
         // it to (0, 18, 0), the quarter turn makes it (-18, 0, 0) and the move ends at (-17, 2,
         // 3). The scales multiply to (2, 6, 2).
         b.mesh_node(child, b.node(parent));
       },
       {2, 6, 2},
       {{1, 2, 3}, {1, 8, 3}, {-17, 2, 3}},
       {0, 0, -1}},
      {"parent given as a matrix turning x into y, scaled by 2",
       [](LevelFileBuilder& b) {
         tinygltf::Node parent;
         // glTF lists matrices column by column, so the first four numbers say where x goes: to 2
         // along y. Corner (3, 0, 0) lands at (0, 6, 0).
         parent.matrix = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
         b.mesh_node({}, b.node(parent));
       },
       {2, 2, 2},
       {{0, 0, 0}, {0, 6, 0}, {-6, 0, 0}},
       {0, 0, -1}},
      {"mirroring matrix",
       [](LevelFileBuilder& b) {
         tinygltf::Node node;
         // A mirror cannot be made from turns alone, so one scale has to stay negative; here it is
         // x.
         node.matrix = {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
         b.mesh_node(node);
       },
       {-1, 1, 1},
       {{0, 0, 0}, {-3, 0, 0}, {0, 3, 0}},
       {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hierarchy);
    LevelFileBuilder builder = LevelFileBuilder::one_triangle();
    // The ready-made node goes, and the scene's list of roots with it. Otherwise its mesh node
    // would be a second one, or the list would name nodes that no longer mean the same.
    builder.model.nodes.clear();
    builder.model.scenes[0].nodes.clear();
    c.nodes(builder);
    SceneObject& level = instantiate(builder.write(folder.path() / "hierarchy.gltf"));
    expect_near(level.transform().local_scale(), c.scale, "local scale");
    EXPECT_EQ(level.child_count(), 0u);
    const Mesh& mesh = mesh_of(level);
    ASSERT_EQ(mesh.positions.size(), c.world.size());
    for (std::size_t v = 0; v < c.world.size(); ++v) {
      const std::string vertex = "vertex " + std::to_string(v);
      expect_near(level.transform().transform_point(mesh.positions[v]), c.world[v], vertex);
      // A normal follows the inverse transpose of the object's scale.
      expect_near(glm::normalize(mesh.normals[v] / c.scale), c.world_normal, vertex + " normal");
    }
  }
}

TEST_F(LevelFile, EachInstanceHasItsOwnMaterialsButSharesTheMesh) {
  const Template level =
      load_level_template(LevelFileBuilder::one_triangle().write(folder.path() / "07-owl.glb"));
  SceneObject& first = scene.instantiate(level);
  SceneObject& second = scene.instantiate(level);

  EXPECT_EQ(first.name(), "07-owl");
  // Both filters hold the same mesh, not equal copies, so changing it through one instance would
  // show in the other.
  EXPECT_EQ(first.get_component<MeshFilter>()->mesh(), second.get_component<MeshFilter>()->mesh());
  ASSERT_EQ(materials_of(first).size(), 1u);
  ASSERT_EQ(materials_of(second).size(), 1u);
  EXPECT_NE(materials_of(first)[0], materials_of(second)[0]);

  // The change must stay with the first instance. The second is checked, and then a third made
  // afterwards, which would show the new colour if the template's own material had been altered.
  materials_of(first)[0]->set_color(Color(1, 1, 1, 1));
  EXPECT_EQ(materials_of(second)[0]->color(), Color(0, 0, 0, 0));
  EXPECT_EQ(materials_of(scene.instantiate(level))[0]->color(), Color(0, 0, 0, 0));
}
