// Delaunay triangulation of a point set (Bowyer-Watson with a connected cavity).
#pragma once

#include "maker/Geometry.hpp"

#include <vector>

namespace shardsight::maker {

// Counter-clockwise triangles (as `orient` sees them) over indices into `points`. Points closer
// than a millionth of a pixel to one already inserted are skipped. Same input, same output.
std::vector<Triangle> triangulate(const std::vector<Vec2>& points);

}  // namespace shardsight::maker
