// What reading a level file costs, whatever it holds: the time and the peak resident memory of
// one read, each in a process of its own, so that no read inherits another's high-water mark.
//
//   bench_level_file SHAPE    one read of a level file of that shape; prints one JSON line
//
// Shapes: `real` (a real picture of 903 triangles); the costliest files inside the loader's
// bounds (`values`: 49,152 short texts in extras; `primitives`: 24,576 empty primitives;
// `materials`: 4,096 materials of eleven values); and 16 MB files it refuses (`materials_16mb`:
// 5.58 million empty materials, once 18 GB; `zeros_16mb`: 8 million zeros in extras;
// `nested_16mb`: 8 million brackets deep; `text_16mb`: one 16 MB text, which must be read whole
// before it can be told from a buffer).
#include "bench/ProcessStats.hpp"
#include "engine/render/GltfLoader.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace shardsight;

// A one-triangle level, its JSON open at the end for one more member.
constexpr const char* kLevelJson =
    R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
    R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1,"COLOR_0":2}}]}],)"
    R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},)"
    R"({"bufferView":1,"componentType":5126,"count":3,"type":"VEC3"},)"
    R"({"bufferView":2,"componentType":5126,"count":3,"type":"VEC3"}],)"
    R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},)"
    R"({"buffer":0,"byteOffset":36,"byteLength":36},{"buffer":0,"byteOffset":72,"byteLength":36}],)"
    R"("buffers":[{"byteLength":108}])";

void put_u32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// The level with `member` ("name": value) added to its JSON, as a binary file.
std::vector<unsigned char> level_with(const std::string& member) {
  std::string json = std::string(kLevelJson) + (member.empty() ? "" : "," + member) + "}";
  json.append((4 - json.size() % 4) % 4, ' ');
  const float values[27] = {0,  0, 0, 3,  0, 0, 0, 3, 0, 0, 0, -1, 0, 0,
                            -1, 0, 0, -1, 1, 0, 0, 0, 1, 0, 0, 0,  1};
  std::vector<unsigned char> out;
  put_u32(out, 0x46546C67);  // "glTF"
  put_u32(out, 2);
  put_u32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + sizeof values));
  put_u32(out, static_cast<std::uint32_t>(json.size()));
  put_u32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  put_u32(out, sizeof values);
  put_u32(out, 0x004E4942);  // "BIN"
  const auto* bytes = reinterpret_cast<const unsigned char*>(values);
  out.insert(out.end(), bytes, bytes + sizeof values);
  return out;
}

// "name": [[item, item, ...], ...]: `lists` lists of `count` items.
std::string lists(const std::string& name, const std::string& item, int lists, int count) {
  std::string text = "\"" + name + "\":[";
  for (int l = 0; l < lists; ++l) {
    text += l ? ",[" : "[";
    for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
    text += "]";
  }
  return text + "]";
}

std::string repeated(const std::string& name, const std::string& item, int count) {
  std::string text = "\"" + name + "\":[";
  for (int i = 0; i < count; ++i) text += (i ? "," : "") + item;
  return text + "]";
}

std::vector<unsigned char> real_level() {
  std::ifstream in(SHARDSIGHT_BENCH_LEVEL_900, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::map<std::string, std::function<std::vector<unsigned char>()>> kShapes = {
    {"real", real_level},
    {"values",
     [] { return level_with(lists("extras", "\"abcdefghijklmnopqrstuvwxyz\"", 12, 4096)); }},
    // A second "meshes" stands for the first (the last of equal keys counts): the level's mesh
    // and six more of 4,096 primitives each.
    {"primitives",
     [] {
       std::string meshes = R"("meshes":[{"primitives":[{"attributes":{"POSITION":0,)"
                            R"("NORMAL":1,"COLOR_0":2}}]})";
       for (int m = 0; m < 6; ++m) {
         meshes += ",{" + repeated("primitives", R"({"attributes":{}})", 4096) + "}";
       }
       return level_with(meshes + "]");
     }},
    {"materials",
     [] {
       return level_with(repeated("materials", R"({"name":"m","extras":[0,1,2,3,4,5,6,7]})", 4096));
     }},
    {"materials_16mb", [] { return level_with(repeated("materials", "{}", 5580000)); }},
    {"zeros_16mb", [] { return level_with(repeated("extras", "0", 8000000)); }},
    {"nested_16mb",
     [] {
       return level_with("\"extras\":" + std::string(8000000, '[') + std::string(8000000, ']'));
     }},
    {"text_16mb", [] { return level_with("\"extras\":\"" + std::string(16700000, 'a') + "\""); }},
};

}  // namespace

int main(int argc, char** argv) {
  const auto shape = argc == 2 ? kShapes.find(argv[1]) : kShapes.end();
  if (shape == kShapes.end()) {
    std::fprintf(stderr,
                 "usage: bench_level_file SHAPE (real, values, primitives, materials, "
                 "materials_16mb, zeros_16mb, nested_16mb, text_16mb)\n");
    return 2;
  }
  const std::vector<unsigned char> bytes = shape->second();
  const std::size_t before = bench::peak_resident_bytes();
  const auto start = std::chrono::steady_clock::now();
  const engine::Template level = engine::load_level_template(bytes, shape->first);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::size_t growth = bench::peak_resident_bytes() - before;
  std::printf(
      "{\"shape\": \"%s\", \"bytes\": %zu, \"seconds\": %.6f, \"peak_growth_bytes\": %zu, "
      "\"loaded\": %s}\n",
      shape->first.c_str(), bytes.size(), seconds, growth, level.fault.empty() ? "true" : "false");
  if (!level.fault.empty()) std::fprintf(stderr, "%s\n", level.fault.c_str());
  return 0;
}
