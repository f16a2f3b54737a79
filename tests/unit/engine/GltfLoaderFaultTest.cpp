// Level files that are not levels: each fails when used, naming the file and the fault.
#include "LevelFileTest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The whole line is compared, not just its start. All the attributes a primitive lacks are listed
// in one fault, and the mesh appears either by its quoted name or by its index.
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
  // The return type is spelled out because a plain lambda would return a copy, and the changes
  // below would then edit that copy and leave the builder's level as it was.
  auto primitive = [](LevelFileBuilder& b) -> tinygltf::Primitive& {
    return b.model.meshes[0].primitives[0];
  };
  struct Case {
    const char* fault;
    Change change;
  };
  // Each fault need only be the start of the message, so some stop early. In the case with 2^62
  // normals of 12 bytes each, the size is 3 * 2^64 bytes, which wraps to exactly 0 in 64 bits; a
  // check that multiplies first would find that it fits any view.
  const Case cases[] = {
      {"primitive 0 of mesh 0 has no COLOR_0; a level needs POSITION, NORMAL and COLOR_0",
       [&](LevelFileBuilder& b) { primitive(b).attributes.erase("COLOR_0"); }},
      {"primitive 0 of mesh 0 has no POSITION;",
       [&](LevelFileBuilder& b) { primitive(b).attributes.erase("POSITION"); }},
      {"COLOR_0 of primitive 0 of mesh 0 is not vec3 or vec4 of float or normalised",
       [&](LevelFileBuilder& b) {
         // Twelve bytes as vec4 make three colours, as many as there are positions, so the only
         // thing wrong is that the integers are not normalised.
         primitive(b).attributes["COLOR_0"] = b.unsigned_bytes(
             {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255}, TINYGLTF_TYPE_VEC4, false);
       }},
      {"COLOR_0 of primitive 0 of mesh 0 is not vec3 or vec4",
       [&](LevelFileBuilder& b) {
         // Six floats as vec2 still make three elements; the count agrees with the positions and
         // only the shape is at fault.
         primitive(b).attributes["COLOR_0"] = b.floats({1, 0, 1, 0, 1, 0}, TINYGLTF_TYPE_VEC2);
       }},
      {"NORMAL of primitive 0 of mesh 0 is not float vec3",
       [&](LevelFileBuilder& b) {
         // Normalised integers are accepted for colours but not for normals, which must be floats.
         primitive(b).attributes["NORMAL"] =
             b.unsigned_shorts({0, 0, 1, 0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3, true);
       }},
      {"primitive 0 of mesh 0 has 3 positions but 2 normals and 3 colours",
       [&](LevelFileBuilder& b) {
         // Six floats are two vec3 normals against three positions and three colours.
         primitive(b).attributes["NORMAL"] = b.floats({0, 0, 1, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
       }},
      {"primitive 0 of mesh 0 draws LINES; a level is drawn as TRIANGLES",
       [&](LevelFileBuilder& b) { primitive(b).mode = TINYGLTF_MODE_LINE; }},
      {"primitive 0 of mesh 0 draws TRIANGLE_STRIP;",
       [&](LevelFileBuilder& b) { primitive(b).mode = TINYGLTF_MODE_TRIANGLE_STRIP; }},
      {"POSITION of primitive 0 of mesh 0 is a sparse accessor, which levels do not support",
       [&](LevelFileBuilder& b) {
         // This reference points into the vector of accessors, so nothing that adds an accessor
         // may run while it is in use; the calls below add views only.
         auto& positions =
             b.model.accessors[static_cast<std::size_t>(primitive(b).attributes["POSITION"])];
         positions.sparse.isSparse = true;
         positions.sparse.count = 1;
         // One replaced element needs one unsigned int index, four bytes, and one float vec3,
         // twelve bytes. The sparse part is thus complete, and the refusal is for its being sparse
         // at all.
         positions.sparse.indices.bufferView = b.view({0, 0, 0, 0});
         positions.sparse.indices.byteOffset = 0;
         positions.sparse.indices.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
         positions.sparse.values.bufferView = b.view(std::vector<std::uint8_t>(12, 0));
         positions.sparse.values.byteOffset = 0;
       }},
      {"indices of primitive 0 of mesh 0 name vertex 7 of only 3",
       [&](LevelFileBuilder& b) {
         // Three indices make a whole triangle, so the count passes and the fault is index 7,
         // where three vertices allow 0 to 2.
         primitive(b).indices = b.unsigned_ints({0, 1, 7});
       }},
      {"primitive 0 of mesh 0 has 4 vertex indices, which is not whole triangles",
       [&](LevelFileBuilder& b) {
         // Every index here is in range, but 4 is not a multiple of 3.
         primitive(b).indices = b.unsigned_ints({0, 1, 2, 0});
       }},
      {"indices of primitive 0 of mesh 0 are not unsigned byte, short or int scalars",
       [&](LevelFileBuilder& b) {
         // The values would be good indices; it is their float component type that is refused.
         primitive(b).indices = b.floats({0, 1, 2}, TINYGLTF_TYPE_SCALAR);
       }},
      {"POSITION of primitive 0 of mesh 0 reads past the end of its buffer view",
       [&](LevelFileBuilder& b) {
         // Three float vec3 positions take 36 bytes, so starting at byte 4 the last one ends at
         // byte 40. Four is a multiple of the float's size, which keeps misalignment out of the
         // case.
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
         // An index of -1 is how tinygltf says that a node has no mesh.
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
         // A zero on one axis is enough: it flattens the triangle's height, though x and z keep
         // their size.
         b.model.nodes[0].scale = {1, 0, 1};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // The changes edit the builder in place, so each case starts from a new one-triangle level and
    // carries exactly one fault.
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
  // Half a file keeps a header that promises more bytes than follow. Twelve bytes are the whole
  // GLB header (magic, version and length) with no chunk after it. The last case is well-formed
  // JSON and fails only because it is not glTF.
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
    // Loading the template of a broken file must not throw: it still gets its name from the file's
    // stem, and the fault comes out only when the template is used, which is what fault_of brings
    // about.
    ASSERT_NO_THROW(level = load_level_template(file));
    EXPECT_EQ(level.name, file.stem().string());
    const std::string fault = fault_of(file);
    EXPECT_THAT(fault, StartsWith(file.string() + ": is not valid glTF: "));
    EXPECT_EQ(fault.find('\n'), std::string::npos);
  }
  EXPECT_THAT(fault_of(folder.path() / "absent.glb"), HasSubstr("absent.glb: does not exist"));
}

namespace {

// `count` triangles, each one half of the same square or the other.
std::function<void(LevelFileBuilder&)> square_halves(int count) {
  // The count is captured by value because the returned function runs long after this call has
  // ended.
  return [count](LevelFileBuilder& b) {
    std::vector<float> positions, normals, colours;
    for (int t = 0; t < count; ++t) {
      // The two halves split a 3 by 3 square along its diagonal and have the same winding, so both
      // face the same way. Every two triangles cover the square once: 32 cover it 16 times, and 34
      // cover it 17 times.
      const float corners[2][9] = {{0, 0, 0, 3, 0, 0, 3, 3, 0}, {0, 0, 0, 3, 3, 0, 0, 3, 0}};
      positions.insert(positions.end(), corners[t % 2], corners[t % 2] + 9);
      for (int v = 0; v < 3; ++v) {
        normals.insert(normals.end(), {0, 0, -1});
        colours.insert(colours.end(), {1, 0.5f, 0});
      }
    }
    // Only the attributes are replaced. The one-triangle level draws its vertices in order,
    // without indices, so the number of triangles follows from the number of positions.
    auto& attributes = b.model.meshes[0].primitives[0].attributes;
    attributes["POSITION"] = b.floats(positions, TINYGLTF_TYPE_VEC3);
    attributes["NORMAL"] = b.floats(normals, TINYGLTF_TYPE_VEC3);
    attributes["COLOR_0"] = b.floats(colours, TINYGLTF_TYPE_VEC3);
  };
}

}  // namespace

// The picture is what the player turns and solves: it must be made of finite numbers within
// reach, show some area from the front, be large enough to fit to the screen and cheap enough to
// draw every frame.
TEST_F(LevelFile, PicturesThatCannotBeSeenOrPlayedFailWhenUsedNamingTheFault) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  using Positions = std::vector<float>;
  auto positions = [](Positions values) {
    // The values are copied into the returned function, since the parameter is gone by the time a
    // case applies its change.
    return [values](LevelFileBuilder& b) {
      b.model.meshes[0].primitives[0].attributes["POSITION"] = b.floats(values, TINYGLTF_TYPE_VEC3);
    };
  };
  struct Case {
    const char* fault;
    std::function<void(LevelFileBuilder&)> change;
  };
  const Case cases[] = {
      {"vertex 1 has a position that is not a finite number",
       positions({0, 0, 0, nan, 0, 0, 0, 3, 0})},
      {"vertex 2 has a position that is not a finite number",
       positions({0, 0, 0, 3, 0, 0, 0, inf, 0})},
      {"vertex 0 has a normal that is not a finite number",
       [nan](LevelFileBuilder& b) {
         b.model.meshes[0].primitives[0].attributes["NORMAL"] =
             b.floats({nan, 0, -1, 0, 0, -1, 0, 0, -1}, TINYGLTF_TYPE_VEC3);
       }},
      {"vertex 0 has a colour that is not a finite number",
       [nan](LevelFileBuilder& b) {
         b.model.meshes[0].primitives[0].attributes["COLOR_0"] =
             b.floats({nan, 0, 0, 0, 1, 0, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
       }},
      {"vertex 1 lies at (3e+38, 0, 0); a level's vertices lie within 1000000 units of the origin",
       positions({0, 0, 0, 3e38f, 0, 0, 0, 3, 0})},
      {"vertex 2 lies at (0, -2e+06, 0); a level's vertices lie within 1000000 units",
       positions({0, 0, 0, 3, 0, 0, 0, -2e6f, 0})},
      {"vertex 1 lies at (3e+07, 0, 0);",
       [](LevelFileBuilder& b) {
         // The triangle's own corner at x = 3 is well within reach; scaled by 1e7 it lies at 3e7.
         // The limit therefore applies to positions after the node's transform, not as stored in
         // the file.
         b.model.nodes[0].scale = {1e7, 1, 1};
       }},
      {"has no area as the player sees it", positions({1, 1, 0, 1, 1, 0, 1, 1, 0})},
      {"has no area as the player sees it", positions({0, 0, 0, 1, 1, 0, 3, 3, 0})},
      // Edge-on: the triangle stands in the y-z plane.
      {"has no area as the player sees it", positions({0, 0, 0, 0, 3, 0, 0, 0, 3})},
      {"has no triangles: a level is a picture made of them",
       [](LevelFileBuilder& b) {
         // The primitive does name indices here, but an accessor of zero elements. That differs
         // from having none, where the vertices themselves would be drawn.
         b.model.meshes[0].primitives[0].indices =
             b.accessor(b.view({0, 0, 0, 0}), 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                        TINYGLTF_TYPE_SCALAR, 0);
       }},
      {"has no triangles: a level is a picture made of them",
       [](LevelFileBuilder& b) {
         // All the attributes are emptied together; emptying one alone would be reported as
         // unequal counts instead.
         for (auto& [attribute, accessor] : b.model.meshes[0].primitives[0].attributes)
           b.model.accessors[static_cast<std::size_t>(accessor)].count = 0;
       }},
      {"has 10001 triangles; a level may have 10000 at most",
       [](LevelFileBuilder& b) {
         // 30003 indices make 10001 triangles. All of them name vertex 0 and so have no area, yet
         // the expected fault is the count: it has to be checked before the area.
         b.model.meshes[0].primitives[0].indices =
             b.unsigned_shorts(std::vector<std::uint16_t>(30003, 0), TINYGLTF_TYPE_SCALAR, false);
       }},
      // A picture in denormal numbers, or one barely larger: the fit to the screen would scale
      // it beyond what a float holds.
      {"is 3e-40 units across; a level's picture is at least 1e-06 units across",
       positions({0, 0, 0, 3e-40f, 0, 0, 0, 3e-40f, 0})},
      {"is 3e-38 units across; a level's picture is at least 1e-06 units across",
       positions({0, 0, 0, 3e-38f, 0, 0, 0, 3e-38f, 0})},
      // Drawn every frame, 10,000 of them took over a third of a second a frame.
      {"has triangles that cover its picture 17 times over; a level's may cover it 16 times at "
       "most",
       square_halves(34)},
      {"has 30003 vertices; a level may have 30000 at most",
       [](LevelFileBuilder& b) {
         auto& primitive = b.model.meshes[0].primitives[0];
         for (const char* attribute : {"POSITION", "NORMAL", "COLOR_0"}) {
           primitive.attributes[attribute] =
               b.floats(std::vector<float>(30003 * 3, 0.5f), TINYGLTF_TYPE_VEC3);
         }
         // With these three indices the level draws a single triangle. Without them the 30003
         // vertices would make 10001 triangles and could be refused for that; as it is, the limit
         // must count vertices that no triangle uses.
         primitive.indices = b.unsigned_ints({0, 1, 2});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    LevelFileBuilder builder = LevelFileBuilder::one_triangle();
    c.change(builder);
    const auto file = builder.write(folder.path() / "picture.glb");
    EXPECT_THAT(fault_of(file), StartsWith(file.string() + ": " + c.fault));
  }
}

TEST_F(LevelFile, PicturesAtTheLimitsOfSizeAndCoverLoad) {
  struct Case {
    const char* name;
    std::function<void(LevelFileBuilder&)> change;
    std::size_t triangles;
  };
  const Case cases[] = {
      {"two millionths of a unit across",
       [](LevelFileBuilder& b) {
         // The triangle is 3 units across, so this scale makes it 3 * 2e-6 / 3 = 2e-6 units, just
         // above the least size of 1e-6.
         b.model.nodes[0].scale = {2e-6 / 3, 2e-6 / 3, 1};
       },
       1},
      {"covered 16 times over", square_halves(32), 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LevelFileBuilder builder = LevelFileBuilder::one_triangle();
    c.change(builder);
    const auto file = builder.write(folder.path() / "picture.glb");
    EXPECT_EQ(mesh_of(instantiate(file)).triangle_count(), c.triangles);
  }
}

TEST_F(LevelFile, LevelFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
  const auto file = folder.path() / "sparse.glb";
  // Sparse: it takes no room on the disk, and reading it whole would take 1.5 GB of memory.
  std::ofstream(file, std::ios::binary).put('g');
  // The byte written above creates the file, as resize_file can only change one that exists, and
  // the unnamed stream has closed it by now. The new size is 3 * 2^29 = 1610612736 bytes.
  std::filesystem::resize_file(file, std::uintmax_t{3} << 29);
  EXPECT_EQ(fault_of(file), file.string() +
                                ": is 1610612736 bytes; a level and the files it "
                                "names may hold 16 MB at most");
}

TEST_F(LevelFile, FaultLinesCutAndEscapeWhatTheFileHolds) {
  // Ten thousand base64 characters would decode to 10000 / 4 * 3 = 7500 bytes, the byteLength
  // declared below, but '!' is not a base64 character. A reader that quotes the uri in its error
  // would put all of it into the fault.
  const std::string data_uri = "data:application/octet-stream;base64," + std::string(10000, '!');
  const auto long_uri = folder.write(
      "long.gltf", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 7500, "uri": ")" +
                       data_uri + R"("}]})");
  // These bytes include a terminal colour sequence and thousands of control characters, which must
  // not reach a log or terminal as they are.
  const auto binary = folder.write(
      "binary.gltf", std::string("\x01\x02\x1b[31m\x7f\xff{", 9) + std::string(5000, '\x03'));
  for (const auto& file : {long_uri, binary}) {
    SCOPED_TRACE(file.filename().string());
    const std::string fault = fault_of(file);
    // The path is allowed in full, and everything else in the line gets 500 characters.
    EXPECT_LT(fault.size(), file.string().size() + 500);
    EXPECT_TRUE(std::none_of(fault.begin(), fault.end(), [](char c) {
      // Without the cast, bytes from 0x80 up would be negative where char is signed, and would
      // count as control characters.
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    })) << fault;
  }
}
