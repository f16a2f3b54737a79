// A level's mesh cut into its pieces, one triangle each, and the fit of the picture into its
// area: mesh in, pieces and numbers out, nothing in the scene touched.
#pragma once

#include "engine/math/Types.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace shardsight::engine {
struct Mesh;
}

namespace shardsight::game {

struct Piece {
  // The triangle about its own centre, its corners drawn in the order the controller asks.
  std::shared_ptr<engine::Mesh> mesh;
  // Where the triangle sat in the level's mesh.
  engine::Vec3 centre{0.0f};
  // The sub-mesh it came from, whose material slot draws it, and its number among that
  // sub-mesh's triangles.
  std::size_t submesh = 0;
  std::size_t indexInSubmesh = 0;
};

struct Pieces {
  std::vector<Piece> pieces;
  // The extent of the corners in the mesh's own x and y, always including the origin.
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
};

// Every whole triangle of every sub-mesh, in order. Throws, naming the level object `name`, when
// the mesh lacks normals or colours for its vertices or an index is out of range.
Pieces SplitIntoPieces(const engine::Mesh& mesh, const std::array<int, 3>& vertOrder,
                       std::string_view name);

struct PictureFit {
  // What multiplies the level object's local scale, and where its origin goes in the world's x
  // and y.
  float factor = 0.0f;
  engine::Vec2 position{0.0f};
};

// The picture made as large as the area allows, at 800 area units per camera height, its box
// centred across and standing on the area's `bottom`. Nothing when the pieces have no width or
// height to fit.
std::optional<PictureFit> FitPicture(const Pieces& pieces, engine::Vec2 objectScale,
                                     engine::Vec2 area, float bottom, engine::Vec2 camera);

}  // namespace shardsight::game
