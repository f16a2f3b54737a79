// Flat-coloured triangles over a working picture: the pixels each one covers, and how well
// their colours and outline match the picture.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"
#include "maker/Polyizer.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {

// Calls `visit(x, y)` for every pixel whose centre lies inside the triangle.
template <typename Visit>
void raster(const Vec2 (&p)[3], int w, int h, Visit visit) {
  const double sign = orient(p[0], p[1], p[2]) > 0 ? 1.0 : -1.0;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
  const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
  const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 c{x + 0.5, y + 0.5};
      if (sign * orient(p[0], p[1], c) >= 0 && sign * orient(p[1], p[2], c) >= 0 &&
          sign * orient(p[2], p[0], c) >= 0)
        visit(x, y);
    }
  }
}

// The picture's colour_error (RMS over the covered pixels at least `opaque_level` opaque, in
// sRGB steps of 0 to 255) and coverage (the share of those pixels some triangle covers), its
// triangles laid over `work`, the working picture they were made on.
void measure_fit(PolyPicture& picture, const Image& work, float opaque_level);

}  // namespace shardsight::maker
