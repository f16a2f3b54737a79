// Fuzz target: any bytes as a level file (.glb or .gltf), read and built into a level object.
// What loads must be a picture the game can split, fit and draw: some triangles, no more than a
// level may have, every vertex a finite point within reach, a width or height large enough to
// fit, and triangles that cover the picture no more often than a level may.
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
  for (const Vec3& p : mesh.positions) {
    for (int axis = 0; axis < 3; ++axis) {
      if (!std::isfinite(p[axis]) || std::abs(p[axis]) > kLevelCoordinateLimit) std::abort();
    }
  }
  // As the player sees it: at the level's scale, along z.
  const glm::dvec2 scale{model.scale.x, model.scale.y};
  glm::dvec2 low{INFINITY}, high{-INFINITY};
  double cover = 0.0;
  for (const auto& indices : mesh.submeshes) {
    for (std::size_t k = 0; k + 2 < indices.size(); k += 3) {
      const glm::dvec2 a = glm::dvec2(mesh.positions[indices[k]]) * scale;
      const glm::dvec2 b = glm::dvec2(mesh.positions[indices[k + 1]]) * scale;
      const glm::dvec2 c = glm::dvec2(mesh.positions[indices[k + 2]]) * scale;
      cover += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
      low = glm::min(low, glm::min(a, glm::min(b, c)));
      high = glm::max(high, glm::max(a, glm::max(b, c)));
    }
  }
  const glm::dvec2 extent = high - low;
  if (!(std::max(extent.x, extent.y) >= kLevelSizeMinimum)) std::abort();
  if (!(cover <= kLevelCoverLimit * extent.x * extent.y * (1 + 1e-9))) std::abort();
  Scene scene;
  scene.load([&model](Scene& s) { model.build(s.create_object("level")); });
  return 0;
}
