// Level files whose JSON would cost far more to build than a level (gigabytes, or the whole
// stack) are refused before anything is built from it; files inside the bounds still load.
#include "LevelFileTest.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

using namespace shardsight::engine;
using ::testing::StartsWith;
using Json = nlohmann::json;

namespace {

constexpr const char* kRaw = "\"@raw@\"";

// The one-triangle level's JSON, changed by `change`; where the change leaves the string "@raw@",
// `raw` takes its place (nesting far deeper than a JSON library would write).
std::string level_json(const std::function<void(Json&)>& change, const std::string& raw = {}) {
  Json document = Json::parse(LevelFileBuilder::one_triangle().json());
  change(document);
  std::string text = document.dump();
  const std::size_t at = text.find(kRaw);
  if (at != std::string::npos) text.replace(at, std::strlen(kRaw), raw);
  return text;
}

std::string nested(std::size_t depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// The mesh node last of `length` nodes, each the child of the one before.
void chain(Json& document, int length) {
  document["nodes"] = Json::array();
  for (int i = 0; i + 1 < length; ++i) document["nodes"].push_back({{"children", {i + 1}}});
  document["nodes"].push_back({{"mesh", 0}});
  document["scenes"][0]["nodes"] = {0};
}

void repeat(Json& document, const char* member, const Json& item, int count) {
  document[member] = Json::array();
  for (int i = 0; i < count; ++i) document[member].push_back(item);
}

void put_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A binary file of the JSON and the BIN chunk, as the glTF rules lay them out.
std::string glb(std::string json, std::string bin) {
  json.append((4 - json.size() % 4) % 4, ' ');
  bin.append((4 - bin.size() % 4) % 4, '\0');
  std::string out = "glTF";
  put_u32(out, 2);
  put_u32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  put_u32(out, static_cast<std::uint32_t>(json.size()));
  out += "JSON" + json;
  put_u32(out, static_cast<std::uint32_t>(bin.size()));
  out += std::string("BIN\0", 4) + bin;
  return out;
}

std::string bin_of(const LevelFileBuilder& level) {
  return {level.model.buffers[0].data.begin(), level.model.buffers[0].data.end()};
}

// Every buffer of a binary file without a uri is a copy of its BIN chunk: `count` of them claim
// a chunk of one megabyte each.
std::string buffers_sharing_the_bin(int count) {
  std::string bin = bin_of(LevelFileBuilder::one_triangle());
  bin.resize(1u << 20, '\0');
  return glb(level_json([count](Json& d) {
               repeat(d, "buffers", {{"byteLength", 1u << 20}}, count);
             }),
             bin);
}

std::string glb_of_version(std::uint32_t version) {
  std::string level = glb(level_json([](Json& d) { d["buffers"][0].erase("uri"); }),
                          bin_of(LevelFileBuilder::one_triangle()));
  std::string field;
  put_u32(field, version);
  return level.replace(4, 4, field);
}

std::string requiring(const char* extension) {
  return level_json([extension](Json& d) {
    d["extensionsUsed"] = {extension};
    d["extensionsRequired"] = {extension};
  });
}

struct Case {
  const char* name;
  const char* file;
  std::string contents;
  const char* fault;  // empty: the level loads
};

class LevelFileCases : public LevelFile {
 protected:
  void expect(const Case& c) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.file, c.contents);
    if (*c.fault == '\0') {
      EXPECT_EQ(mesh_of(instantiate(file)).triangle_count(), 1u);
    } else {
      EXPECT_THAT(fault_of(file), StartsWith(file.string() + ": " + c.fault));
    }
  }
};

}  // namespace

TEST_F(LevelFileCases, JsonThatWouldCostTooMuchToBuildIsRefusedBeforeAnythingIsBuilt) {
  const char* too_deep =
      "nests arrays and objects more than 64 deep; a level file may nest them 64 deep at most";
  const char* long_array = "has an array of more than 4096 entries; a level file's hold 4096";
  const Case cases[] = {
      // Each crashed every start, the stack overflowing in the glTF reader or in the loader.
      {"extras of the asset nested 14,600 deep", "deep.gltf",
       level_json([](Json& d) { d["asset"]["extras"] = "@raw@"; }, nested(14600)), too_deep},
      {"extras of the mesh node nested 14,600 deep", "deep.gltf",
       level_json([](Json& d) { d["nodes"][0]["extras"] = "@raw@"; }, nested(14600)), too_deep},
      {"extras one deeper than the limit", "deep.gltf",
       level_json([](Json& d) { d["asset"]["extras"] = "@raw@"; }, nested(63)), too_deep},
      {"a chain of 100,000 nodes", "chain.gltf", level_json([](Json& d) { chain(d, 100000); }),
       long_array},
      // Each of these took gigabytes in 16 MB: 5.58 million empty materials 18 GB.
      {"4,097 empty materials", "materials.gltf",
       level_json([](Json& d) { repeat(d, "materials", Json::object(), 4097); }), long_array},
      {"4,097 empty scenes", "scenes.gltf",
       level_json([](Json& d) { repeat(d, "scenes", Json::object(), 4097); }), long_array},
      {"an object of 4,097 members in extras", "members.gltf", level_json([](Json& d) {
         for (int i = 0; i < 4097; ++i) d["asset"]["extras"][std::to_string(i)] = 0;
       }),
       "has an object of more than 4096 entries; a level file's hold 4096 at most"},
      {"52,000 zeros in extras, 4,000 to a list", "zeros.gltf", level_json([](Json& d) {
         for (int i = 0; i < 13; ++i) d["asset"]["extras"].push_back(Json(4000, 0));
       }),
       "holds more than 50000 JSON values; a level file may hold 50000 at most"},
      {"17 buffers, each a copy of the one-megabyte BIN chunk", "copies.glb",
       buffers_sharing_the_bin(17),
       "has buffers of 17825792 bytes in all; a level and the files it names may hold 16 MB at "
       "most"},
      {"JSON cut short", "cut.gltf", level_json([](Json&) {}).substr(0, 200),
       "is not valid glTF: [json.exception.parse_error.101] parse error at line 1, column 201"},
      // Inside the bounds, and loading.
      {"extras nested to the limit", "deep.gltf",
       level_json([](Json& d) { d["asset"]["extras"] = "@raw@"; }, nested(62)), ""},
      {"a chain of 4,000 nodes", "chain.gltf", level_json([](Json& d) { chain(d, 4000); }), ""},
      {"4,096 empty materials", "materials.gltf",
       level_json([](Json& d) { repeat(d, "materials", Json::object(), 4096); }), ""},
      {"48,000 zeros in extras, 4,000 to a list", "zeros.gltf", level_json([](Json& d) {
         for (int i = 0; i < 12; ++i) d["asset"]["extras"].push_back(Json(4000, 0));
       }),
       ""},
      {"16 buffers, each a copy of the one-megabyte BIN chunk", "copies.glb",
       buffers_sharing_the_bin(16), ""},
  };
  for (const Case& c : cases) expect(c);
}

// The glTF rules: a reader refuses a file of another version, and one that requires an
// extension it does not know.
TEST_F(LevelFileCases, FilesBreakingTheGltfRulesAreRefused) {
  const Case cases[] = {
      {"a binary file of glTF 1", "old.glb", glb_of_version(1),
       "declares glTF version 1; a level is glTF 2.0"},
      {"a binary file of glTF 3", "new.glb", glb_of_version(3),
       "declares glTF version 3; a level is glTF 2.0"},
      {"asset version 1.0", "old.gltf", level_json([](Json& d) { d["asset"]["version"] = "1.0"; }),
       "declares glTF version \"1.0\"; a level is glTF 2.0"},
      {"a compression it does not know", "packed.gltf", requiring("EXT_meshopt_compression"),
       "requires the glTF extension \"EXT_meshopt_compression\", which levels do not support"},
      // Drawing unlit from the vertex colours is what the game does with every level.
      {"unlit materials", "unlit.gltf", requiring("KHR_materials_unlit"), ""},
      {"a binary file of glTF 2", "level.glb", glb_of_version(2), ""},
  };
  for (const Case& c : cases) expect(c);
}
