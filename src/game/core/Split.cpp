// A level's mesh cut into its pieces, and the fit of the picture into its area.
#include "game/core/Split.hpp"

#include "engine/render/Mesh.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace shardsight::game {

using engine::Vec3;

// Cuts a mesh into separate triangles and works out the scale that fits their common extent into
// an area. SplitIntoPieces gives each triangle a small mesh of its own and gathers the extent over
// all corners; FitPicture needs only that extent, so it must get the finished result. Both work on
// their arguments alone and keep nothing between calls.
Pieces SplitIntoPieces(const engine::Mesh& mesh, const std::array<int, 3>& vertOrder,
                       std::string_view name) {
  // Only the positions are read with a range check below; this size test is what lets the same
  // index read normals and colours unchecked.
  if (mesh.normals.size() < mesh.positions.size() || mesh.colors.size() < mesh.positions.size()) {
    throw std::runtime_error("level object '" + std::string(name) +
                             "' lacks normals or colours for its vertices");
  }
  Pieces out;
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const auto& list = mesh.submeshes[s];
    // One or two left-over indices are dropped: a list of 7 gives triangles at k = 0 and k = 3.
    for (std::size_t k = 0; k + 2 < list.size(); k += 3) {
      auto piece = std::make_shared<engine::Mesh>();
      piece->positions.reserve(3);
      piece->normals.reserve(3);
      piece->colors.reserve(3);
      Vec3 sum{0.0f};
      for (std::size_t j = 0; j < 3; ++j) {
        const std::uint32_t idx = list[k + j];
        const Vec3 p = mesh.positions.at(idx);
        piece->positions.push_back(p);
        piece->normals.push_back(mesh.normals[idx]);
        piece->colors.push_back(mesh.colors[idx]);
        sum += p;
        out.maxX = std::max(out.maxX, p.x);
        out.minX = std::min(out.minX, p.x);
        out.maxY = std::max(out.maxY, p.y);
        out.minY = std::min(out.minY, p.y);
      }
      const Vec3 c = sum / 3.0f;
      // The corners become offsets from the centre, so adding Piece::centre gives back the place
      // in the level's mesh.
      for (Vec3& p : piece->positions) p -= c;
      // Corners keep their stored order and only the indices are permuted: {0, 2, 1} reverses the
      // winding.
      piece->submeshes.emplace_back(std::initializer_list<std::uint32_t>{
          static_cast<std::uint32_t>(vertOrder[0]), static_cast<std::uint32_t>(vertOrder[1]),
          static_cast<std::uint32_t>(vertOrder[2])});
      out.pieces.push_back(
          {.mesh = std::move(piece), .centre = c, .submesh = s, .indexInSubmesh = k / 3});
    }
  }
  return out;
}

std::optional<PictureFit> FitPicture(const Pieces& pieces, engine::Vec2 objectScale,
                                     engine::Vec2 area, float bottom, engine::Vec2 camera) {
  const float sx = objectScale.x, sy = objectScale.y;
  const float cameraWidth = camera.x, cameraHeight = camera.y;
  const float W = std::abs(pieces.minX * sx - pieces.maxX * sx);
  const float H = std::abs(pieces.minY * sy - pieces.maxY * sy);
  const engine::Vec2 r = area;
  float f;
  // The side that runs out first sets the scale. A 4 by 2 picture in a 400 by 400 area has ratio 2
  // against 1, so width decides; with a camera height of 10, 400 units are 5 world units and f is
  // 5 / 4 = 1.25.
  if (W / H <= r.x / r.y) {
    f = ((r.y / (800.0f / cameraHeight)) / cameraHeight) * (cameraHeight / H);
  } else {
    f = ((r.x / (800.0f / cameraHeight)) / cameraWidth) * (cameraWidth / W);
  }
  // With W and H both zero the ratio is NaN, the width branch divides by zero, and the result is
  // refused here.
  if (!std::isfinite(f) || f <= 0.0f) return std::nullopt;
  return PictureFit{.factor = f,
                    .position = {W * 0.5f * f + pieces.minX * sx * f,
                                 bottom - (H * 0.5f * f + pieces.minY * sy * f)}};
}

}  // namespace shardsight::game
