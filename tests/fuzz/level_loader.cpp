// Fuzz target: any bytes as a level file (.glb or .gltf), read and built into a level object.
#include "engine/render/GltfLoader.hpp"
#include "engine/scene/Scene.hpp"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A folder of its own, so that a .gltf naming buffers beside it finds nothing of ours.
const std::filesystem::path& level_file() {
  static const std::filesystem::path file = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-level-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern) / "level.gltf";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace shardsight::engine;
  {
    std::ofstream out(level_file(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  LevelModel model;
  try {
    model = load_level_model(level_file());
  } catch (const std::runtime_error&) {
    return 0;  // the one way a file that is not a level may fail
  }
  Scene scene;
  scene.load([&model](Scene& s) { model.build(s.create_object("level")); });
  return 0;
}
