// Sums of a picture's pixel values over triangles, in time that grows with a triangle's height
// rather than its area: prefix sums along every row.
#pragma once

#include "maker/Geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace shardsight::maker {

class TriangleSums {
 public:
  static constexpr int kValues = 9;
  using Values = std::array<double, kValues>;

  // `value(x, y, out)` writes the kValues values of a pixel.
  template <typename PixelValues>
  TriangleSums(int width, int height, PixelValues value)
      : w_(width), h_(height), sums_(static_cast<std::size_t>(width + 1) * height * kValues) {
    Values v;
    for (int y = 0; y < h_; ++y) {
      float* row = &sums_[static_cast<std::size_t>(y) * (w_ + 1) * kValues];
      Values running{};
      for (int k = 0; k < kValues; ++k) row[k] = 0;
      for (int x = 0; x < w_; ++x) {
        value(x, y, v);
        for (int k = 0; k < kValues; ++k)
          row[(x + 1) * kValues + k] = static_cast<float>(running[k] += v[k]);
      }
    }
  }

  int width() const { return w_; }
  int height() const { return h_; }

  // The sums over the pixels whose centres lie inside the triangle (or on its edges), and how
  // many they are.
  Values over(const Vec2 (&p)[3], long& count) const;

  // Calls visit(y, x0, x1) for each row of the triangle: pixels x0 to x1, x1 excluded.
  template <typename Visit>
  void rows(const Vec2 (&p)[3], Visit visit) const;

  // One pixel's values, read back from its row.
  Values at(int x, int y) const;

 private:
  int w_, h_;
  // Floats, summed in doubles: a row's sums keep their precision, and the whole takes half
  // the memory.
  std::vector<float> sums_;
};

template <typename Visit>
void TriangleSums::rows(const Vec2 (&p)[3], Visit visit) const {
  const double top = std::min({p[0].y, p[1].y, p[2].y});
  const double bottom = std::max({p[0].y, p[1].y, p[2].y});
  const int y0 = std::max(0, static_cast<int>(std::ceil(top - 0.5)));
  const int y1 = std::min(h_ - 1, static_cast<int>(std::floor(bottom - 0.5)));
  // Each edge as x = x0 + (y - y0) * slope over its rows; a level edge spans only its own row.
  struct Edge {
    double ya, yb, x0, slope, xa, xb;
    bool level;
  };
  Edge edges[3];
  for (int k = 0; k < 3; ++k) {
    const Vec2 a = p[k], b = p[(k + 1) % 3];
    edges[k] = {std::min(a.y, b.y), std::max(a.y, b.y), a.x,       0,
                std::min(a.x, b.x), std::max(a.x, b.x), a.y == b.y};
    if (!edges[k].level)
      edges[k].slope = (b.x - a.x) / (b.y - a.y), edges[k].x0 = a.x - a.y * edges[k].slope;
  }
  for (int y = y0; y <= y1; ++y) {
    const double yc = y + 0.5;
    double left = INFINITY, right = -INFINITY;
    for (const Edge& e : edges) {
      if (yc < e.ya || yc > e.yb) continue;
      if (e.level) {
        left = std::min(left, e.xa);
        right = std::max(right, e.xb);
        continue;
      }
      const double x = e.x0 + yc * e.slope;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
    const int x1 = std::min(w_, static_cast<int>(std::floor(right - 0.5)) + 1);
    if (x1 > x0) visit(y, x0, x1);
  }
}

}  // namespace shardsight::maker
