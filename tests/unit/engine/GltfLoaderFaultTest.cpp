// Level files that are not levels: each fails when used, naming the file and the fault.
#include "LevelFileTest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace shardsight::engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST_F(LevelFile, SamplesLackingLevelDataFailWhenUsedNamingTheFileAndTheLack) {
  struct Case {
    const char* file;
    const char* fault;
  };
  const Case cases[] = {
      {"Box.gltf",
       "primitive 0 of mesh 'Mesh' has no COLOR_0; a level needs POSITION, NORMAL and COLOR_0"},
      {"TriangleWithoutIndices.gltf",
       "primitive 0 of mesh 0 has no NORMAL, COLOR_0; a level needs POSITION, NORMAL and COLOR_0"},
      {"SimpleMeshes.gltf", "has 2 mesh nodes; a level has exactly one"},
  };
  for (const auto& c : cases) {
    const auto file = samples / c.file;
    EXPECT_EQ(fault_of(file), file.string() + ": " + c.fault);
  }
}

TEST_F(LevelFile, FilesThatAreNotLevelsFailWhenUsedNamingTheFault) {
  using Change = std::function<void(LevelFileBuilder&)>;
  auto primitive = [](LevelFileBuilder& b) -> tinygltf::Primitive& {
    return b.model.meshes[0].primitives[0];
  };
  struct Case {
    const char* fault;
    Change change;
  };
  const Case cases[] = {
      {"primitive 0 of mesh 0 has no COLOR_0; a level needs POSITION, NORMAL and COLOR_0",
       [&](LevelFileBuilder& b) { primitive(b).attributes.erase("COLOR_0"); }},
      {"primitive 0 of mesh 0 has no POSITION;",
       [&](LevelFileBuilder& b) { primitive(b).attributes.erase("POSITION"); }},
      {"COLOR_0 of primitive 0 of mesh 0 is not vec3 or vec4 of float or normalised",
       [&](LevelFileBuilder& b) {
         primitive(b).attributes["COLOR_0"] = b.unsigned_bytes(
             {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}, TINYGLTF_TYPE_VEC4, false);
       }},
      {"COLOR_0 of primitive 0 of mesh 0 is not vec3 or vec4",
       [&](LevelFileBuilder& b) {
         primitive(b).attributes["COLOR_0"] = b.floats({1, 0, 1, 0, 1, 0}, TINYGLTF_TYPE_VEC2);
       }},
      {"NORMAL of primitive 0 of mesh 0 is not float vec3",
       [&](LevelFileBuilder& b) {
         primitive(b).attributes["NORMAL"] =
             b.unsigned_shorts({0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3, true);
       }},
      {"primitive 0 of mesh 0 has 3 positions but 2 normals and 3 colours",
       [&](LevelFileBuilder& b) {
         primitive(b).attributes["NORMAL"] = b.floats({0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
       }},
      {"primitive 0 of mesh 0 draws LINES; a level is drawn as TRIANGLES",
       [&](LevelFileBuilder& b) { primitive(b).mode = TINYGLTF_MODE_LINE; }},
      {"primitive 0 of mesh 0 draws TRIANGLE_STRIP;",
       [&](LevelFileBuilder& b) { primitive(b).mode = TINYGLTF_MODE_TRIANGLE_STRIP; }},
      {"POSITION of primitive 0 of mesh 0 is a sparse accessor, which levels do not support",
       [&](LevelFileBuilder& b) {
         auto& positions =
             b.model.accessors[static_cast<std::size_t>(primitive(b).attributes["POSITION"])];
         positions.sparse.isSparse = true;
         positions.sparse.count = 1;
         positions.sparse.indices.bufferView = b.view({0, 0, 0, 0});
         positions.sparse.indices.byteOffset = 0;
         positions.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
         positions.sparse.values.bufferView = b.view(std::vector<std::uint8_t>(12, 0));
         positions.sparse.values.byteOffset = 0;
       }},
      {"indices of primitive 0 of mesh 0 name vertex 7 of only 3",
       [&](LevelFileBuilder& b) {
         primitive(b).indices = b.unsigned_ints({0, 1, 7});
       }},
      {"primitive 0 of mesh 0 has 4 vertex indices, which is not whole triangles",
       [&](LevelFileBuilder& b) {
         primitive(b).indices = b.unsigned_ints({0, 1, 2, 0});
       }},
      {"indices of primitive 0 of mesh 0 are not unsigned byte, short or int scalars",
       [&](LevelFileBuilder& b) {
         primitive(b).indices = b.floats({0, 1, 2}, TINYGLTF_TYPE_SCALAR);
       }},
      {"POSITION of primitive 0 of mesh 0 reads past the end of its buffer view",
       [&](LevelFileBuilder& b) {
         b.model.accessors[static_cast<std::size_t>(primitive(b).attributes["POSITION"])]
             .byteOffset = 4;
       }},
      {"NORMAL of primitive 0 of mesh 0 reads past the end of its buffer view",
       [&](LevelFileBuilder& b) {
         // So many elements that a careless size sum wraps around.
         b.model.accessors[static_cast<std::size_t>(primitive(b).attributes["NORMAL"])].count =
             std::size_t{1} << 62;
       }},
      {"has no mesh node in its scene",
       [](LevelFileBuilder& b) {
         b.model.nodes[0].mesh = -1;
         b.model.nodes[0].name = "empty";  // the writer drops a node with nothing in it
       }},
      {"has 2 mesh nodes; a level has exactly one",
       [](LevelFileBuilder& b) {
         const int group = b.node({});
         b.mesh_node({}, group);
       }},
      {"scales its mesh to nothing (a zero scale)",
       [](LevelFileBuilder& b) {
         b.model.nodes[0].scale = {1, 0, 1};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    LevelFileBuilder builder = LevelFileBuilder::one_triangle();
    c.change(builder);
    const auto file = builder.write(folder.path() / "fault.gltf");
    EXPECT_THAT(fault_of(file), StartsWith(file.string() + ": " + c.fault));
  }
}

TEST_F(LevelFile, UnreadableFilesFailWhenUsedNamingTheParseError) {
  const auto whole = LevelFileBuilder::one_triangle().write(folder.path() / "whole.glb");
  std::ifstream in(whole, std::ios::binary);
  const std::string glb{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {
      {"truncated.glb", glb.substr(0, glb.size() / 2)},
      {"header-only.glb", glb.substr(0, 12)},
      {"empty.glb", ""},
      {"cut-json.gltf", R"({"asset": {"version": "2.0"}, "meshes": [)"},
      {"not-gltf.gltf", R"({"hello": "world"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.name, c.contents);
    Template level;
    ASSERT_NO_THROW(level = load_level_template(file));
    EXPECT_EQ(level.name, file.stem().string());
    const std::string fault = fault_of(file);
    EXPECT_THAT(fault, StartsWith(file.string() + ": is not valid glTF: "));
    EXPECT_EQ(fault.find('\n'), std::string::npos);
  }
  EXPECT_THAT(fault_of(folder.path() / "absent.glb"), HasSubstr("absent.glb: cannot be opened"));
}
