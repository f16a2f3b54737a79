// The alpha outline of a picture as closed polylines, and their thinning and refining.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"

#include <vector>

namespace shardsight::maker {

using Polyline = std::vector<Vec2>;  // closed: the last point joins the first

// Marching squares over the pixel centres at the given alpha level. Every loop keeps the
// opaque side on the same hand; the picture needs a transparent border so that all close.
std::vector<Polyline> trace_outline(const Image& image, float level);

// Douglas-Peucker on a closed loop: the points that keep it within `tolerance`.
Polyline simplify(const Polyline& loop, double tolerance);

// Inserts evenly spaced points so that no edge of the loop is longer than `max_edge`.
Polyline subdivide(const Polyline& loop, double max_edge);

// Signed area of a closed loop.
double area(const Polyline& loop);

}  // namespace shardsight::maker
