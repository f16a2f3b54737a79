// What a level's mesh must be to make a picture: finite, within reach, with triangles that cover
// some area as the player sees them (the picture lies in the x-y plane and is seen along z).
//
// The limits are far beyond any real level (the shipped ones have at most 700 triangles, about
// 4.4 units across) and well inside what the game can turn at frame rate and fit on screen.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/render/Mesh.hpp"

#include <cstddef>

namespace shardsight::engine {

inline constexpr std::size_t kLevelTriangleLimit = 10000;
// A triangle of its own needs three vertices.
inline constexpr std::size_t kLevelVertexLimit = 3 * kLevelTriangleLimit;
// Units from the origin, in the mesh and at the level's scale.
inline constexpr double kLevelCoordinateLimit = 1e6;

// Throws std::runtime_error saying what is wrong (no "<file>: " prefix): a position, normal or
// colour that is not a finite number, a vertex beyond the coordinate limit, no triangles at all,
// or no area (every vertex on one point or one line, or the picture edge-on to the view).
void check_level_geometry(const Mesh& mesh, Vec3 scale);

}  // namespace shardsight::engine
