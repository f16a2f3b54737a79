// Marching squares and loop simplification for the picture outline.
#include "maker/Outline.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace shardsight::maker {
namespace {

// Points of the outline sit on the edges between neighbouring pixel centres. An edge is named
// by its lower-left pixel and its direction: 2 × pixel index, +1 for the vertical one.
struct Grid {
  const Image& image;
  float level;
  int w, h;
  float value(int x, int y) const { return image.at(x, y).a; }
  bool inside(int x, int y) const { return value(x, y) >= level; }
  int horizontal(int x, int y) const { return 2 * (y * w + x); }
  int vertical(int x, int y) const { return 2 * (y * w + x) + 1; }

  Vec2 crossing(int edge) const {
    const int pixel = edge / 2;
    const int x = pixel % w, y = pixel / w;
    const int x2 = (edge & 1) ? x : x + 1;
    const int y2 = (edge & 1) ? y + 1 : y;
    const float a = value(x, y), b = value(x2, y2);
    const double t = (a == b) ? 0.5 : std::clamp((level - a) / (b - a), 0.0f, 1.0f);
    return {x + 0.5 + (x2 - x) * t, y + 0.5 + (y2 - y) * t};
  }
};

}  // namespace

std::vector<Polyline> trace_outline(const Image& image, float level) {
  Grid grid{image, level, image.width(), image.height()};
  std::vector<int> next(static_cast<size_t>(2 * grid.w * grid.h), -1);
  for (int y = 0; y + 1 < grid.h; ++y) {
    for (int x = 0; x + 1 < grid.w; ++x) {
      // Corners in turn around the cell: (x,y) (x+1,y) (x+1,y+1) (x,y+1).
      const int cx[4] = {x, x + 1, x + 1, x};
      const int cy[4] = {y, y, y + 1, y + 1};
      // Edge k runs from corner k to corner k+1.
      const int edges[4] = {grid.horizontal(x, y), grid.vertical(x + 1, y),
                            grid.horizontal(x, y + 1), grid.vertical(x, y)};
      bool in[4];
      int count = 0;
      for (int k = 0; k < 4; ++k) count += (in[k] = grid.inside(cx[k], cy[k])) ? 1 : 0;
      if (count == 0 || count == 4) continue;
      // Every edge whose corners differ is crossed; pair the crossings into segments.
      int crossed[4];
      int n = 0;
      for (int k = 0; k < 4; ++k)
        if (in[k] != in[(k + 1) % 4]) crossed[n++] = k;
      auto link = [&](int from_edge, int to_edge) {
        // Walking from the edge where the cell border enters the shape to the one where it leaves
        // keeps the opaque side on the same hand in every cell.
        next[static_cast<size_t>(edges[from_edge])] = edges[to_edge];
      };
      if (n == 2) {
        const int a = crossed[0], b = crossed[1];
        if (in[a])
          link(b, a);
        else
          link(a, b);
        continue;
      }
      // Saddle: the centre value decides whether the opaque corners connect.
      const float centre = (grid.value(cx[0], cy[0]) + grid.value(cx[1], cy[1]) +
                            grid.value(cx[2], cy[2]) + grid.value(cx[3], cy[3])) *
                           0.25f;
      const bool joined = centre >= level;
      for (int k = 0; k < 4; ++k) {
        if (!in[k]) continue;
        // Corner k is inside: edge k-1 enters it, edge k leaves it. Joined corners leave the
        // outside corner k+1 cut off, otherwise corner k itself is.
        if (joined)
          link((k + 1) % 4, k);
        else
          link((k + 3) % 4, k);
      }
    }
  }
  std::vector<Polyline> loops;
  std::vector<std::uint8_t> used(next.size(), 0);
  for (size_t start = 0; start < next.size(); ++start) {
    if (next[start] < 0 || used[start]) continue;
    Polyline loop;
    int edge = static_cast<int>(start);
    while (edge >= 0 && !used[static_cast<size_t>(edge)]) {
      used[static_cast<size_t>(edge)] = 1;
      loop.push_back(grid.crossing(edge));
      edge = next[static_cast<size_t>(edge)];
    }
    if (loop.size() >= 3) loops.push_back(std::move(loop));
  }
  return loops;
}

namespace {

double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const double len2 = length_squared(ab);
  if (len2 <= 0) return std::sqrt(length_squared(p - a));
  const double t = std::clamp(dot(p - a, ab) / len2, 0.0, 1.0);
  return std::sqrt(length_squared(p - (a + ab * t)));
}

void keep_between(const Polyline& loop, size_t first, size_t last, double tolerance,
                  std::vector<bool>& keep) {
  const size_t n = loop.size();
  size_t farthest = first;
  double worst = 0;
  for (size_t i = (first + 1) % n; i != last; i = (i + 1) % n) {
    const double d = distance_to_segment(loop[i], loop[first], loop[last]);
    if (d > worst) {
      worst = d;
      farthest = i;
    }
  }
  if (worst <= tolerance) return;
  keep[farthest] = true;
  keep_between(loop, first, farthest, tolerance, keep);
  keep_between(loop, farthest, last, tolerance, keep);
}

}  // namespace

Polyline simplify(const Polyline& loop, double tolerance) {
  const size_t n = loop.size();
  if (n < 4) return loop;
  // Split the loop at its first point and the point farthest from it.
  size_t far = 0;
  double best = -1;
  for (size_t i = 1; i < n; ++i) {
    const double d = length_squared(loop[i] - loop[0]);
    if (d > best) {
      best = d;
      far = i;
    }
  }
  std::vector<bool> keep(n, false);
  keep[0] = keep[far] = true;
  keep_between(loop, 0, far, tolerance, keep);
  keep_between(loop, far, 0, tolerance, keep);
  Polyline out;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) out.push_back(loop[i]);
  return out;
}

Polyline subdivide(const Polyline& loop, double max_edge) {
  Polyline out;
  for (size_t i = 0; i < loop.size(); ++i) {
    const Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
    const double len = std::sqrt(length_squared(b - a));
    const int pieces = std::max(1, static_cast<int>(std::ceil(len / max_edge)));
    for (int k = 0; k < pieces; ++k) out.push_back(a + (b - a) * (static_cast<double>(k) / pieces));
  }
  return out;
}

double area(const Polyline& loop) {
  double sum = 0;
  for (size_t i = 0; i < loop.size(); ++i) sum += cross(loop[i], loop[(i + 1) % loop.size()]);
  return sum * 0.5;
}

}  // namespace shardsight::maker
