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
// The picture's larger side, at the level's scale: the fit to the screen scales it up by the
// inverse, which single-precision arithmetic holds only down to about 1e-37 units.
inline constexpr double kLevelSizeMinimum = 1e-6;
// How many times over the triangles may cover the rectangle around the picture. Every shard is
// drawn every frame, so this bounds a level's drawing at a few screens' worth of pixels; a real
// picture's triangles tile it and cover it once at most.
inline constexpr double kLevelCoverLimit = 16.0;

// Throws std::runtime_error saying what is wrong (no "<file>: " prefix): a position, normal or
// colour that is not a finite number, a vertex beyond the coordinate limit, no triangles at all,
// no area (every vertex on one point or one line, or the picture edge-on to the view), a picture
// smaller than the size minimum, or triangles that cover it more often than the cover limit.
void check_level_geometry(const Mesh& mesh, Vec3 scale);

}  // namespace shardsight::engine
