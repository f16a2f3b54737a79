// Fuzz target: any bytes as a level file (.glb or .gltf), read and built into a level object.
// What loads must be a picture the game can split and fit: some triangles, no more than a level
// may have, every vertex a finite point within reach, and some width or height to fit.
#include "engine/render/GltfLoader.hpp"
#include "engine/render/LevelGeometryCheck.hpp"
#include "engine/scene/Scene.hpp"

#include <unistd.h>

#include <algorithm>
#include <cmath>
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
  const Mesh& mesh = *model.mesh;
  const std::size_t triangles = mesh.triangle_count();
  if (triangles == 0 || triangles > kLevelTriangleLimit) std::abort();
  float low_x = 0, high_x = 0, low_y = 0, high_y = 0;
  for (const Vec3& p : mesh.positions) {
    for (int axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(p[axis]) || std::abs(p[axis]) > kLevelCoordinateLimit) std::abort();
    }
    low_x = std::min(low_x, p.x * model.scale.x);
    high_x = std::max(high_x, p.x * model.scale.x);
    low_y = std::min(low_y, p.y * model.scale.y);
    high_y = std::max(high_y, p.y * model.scale.y);
  }
  if (!(high_x - low_x > 0.0f || high_y - low_y > 0.0f)) std::abort();
  Scene scene;
  scene.load([&model](Scene& s) { model.build(s.create_object("level")); });
  return 0;
}
