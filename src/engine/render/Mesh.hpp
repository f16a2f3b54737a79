// Triangle mesh data: per-vertex positions, normals and colours, and sub-meshes of indices.
#pragma once

#include "engine/math/Types.hpp"

#include <cstdint>
#include <vector>

namespace shardsight::engine {

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;
  // Sub-mesh s is drawn with material slot s of the renderer; three indices a triangle.
  std::vector<std::vector<std::uint32_t>> submeshes;

  std::size_t triangle_count() const {
    std::size_t n = 0;
    for (const auto& indices : submeshes) n += indices.size() / 3;
    return n;
  }
};

}  // namespace shardsight::engine
