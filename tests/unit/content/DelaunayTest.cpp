// The hand-written triangulation and outline tracing under polyize.
#include "maker/Delaunay.hpp"
#include "maker/Outline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>

namespace shardsight::maker {
namespace {

// Judges triangulation and outline tracing by properties a right answer must have, not by stored
// results. The point helpers feed triangulate an irregular and a regular set, and hull_area
// measures the same ground by a separate method, so the two areas can be compared. The outline
// tests paint alpha into an image and trace it at 0.5; the disc's loop then goes on through
// simplify and subdivide, each step working on the result of the one before.
std::vector<Vec2> scattered(int n, std::uint32_t seed) {
  std::vector<Vec2> points;
  std::uint32_t s = seed;
  auto next = [&] {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same points on each platform. The
    // top 24 bits over 2^24 give a value from 0 up to, but not including, 1.
    s = s * 1664525u + 1013904223u;
    return (s >> 8) / static_cast<double>(1 << 24);
  };
  // A braced list is evaluated left to right, so x takes the first draw and y the second.
  for (int i = 0; i < n; ++i) points.push_back({next() * 100, next() * 60});
  return points;
}

std::vector<Vec2> grid(int w, int h) {
  // Many cocircular quadruples: the hard case for the circle test.
  std::vector<Vec2> points;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) points.push_back({x * 3.0, y * 3.0});
  return points;
}

// Monotone chain: the first pass builds the lower hull left to right, the second the upper hull
// over the reversed points. The points come by value because they are sorted and reversed here.
double hull_area(std::vector<Vec2> p) {
  std::sort(p.begin(), p.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull;
  for (int pass = 0; pass < 2; ++pass) {
    const size_t base = hull.size();
    for (const Vec2& q : p) {
      // The base keeps the second pass from popping the first pass's points. Collinear points go
      // too: (3, 0) between (0, 0) and (6, 0) on the grid's edge.
      while (hull.size() >= base + 2 && orient(hull[hull.size() - 2], hull.back(), q) <= 0)
        hull.pop_back();
      hull.push_back(q);
    }
    // The last point of a pass is also the first of the next, so it is dropped here to appear
    // once.
    hull.pop_back();
    std::reverse(p.begin(), p.end());
  }
  return area(hull);
}

TEST(Delaunay, TilesTheHullWithCounterClockwiseTrianglesWithEmptyCircles) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
  };
  const Case cases[] = {{"scattered", scattered(300, 3)}, {"grid", grid(12, 9)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Triangle> triangles = triangulate(c.points);
    double covered = 0;
    std::set<int> used;
    for (const Triangle& t : triangles) {
      const Vec2 a = c.points[t.a], b = c.points[t.b], d = c.points[t.c];
      const double twice = orient(a, b, d);
      EXPECT_GT(twice, 0);
      covered += twice / 2;
      used.insert({t.a, t.b, t.c});
      // No point lies strictly inside the circumcircle: the in-circle determinant is not positive.
      for (size_t i = 0; i < c.points.size(); ++i) {
        const Vec2 q = c.points[i];
        const Vec2 u = a - q, v = b - q, w = d - q;
        const double det = length_squared(u) * cross(v, w) - length_squared(v) * cross(u, w) +
                           length_squared(w) * cross(u, v);
        // The corners themselves give zero, as does the fourth corner of a grid cell; the
        // tolerance absorbs rounding.
        EXPECT_LE(det, 1e-3) << "point " << i;
      }
    }
    // A gap would make the sum too small and an overlap too large, since each triangle adds a
    // positive area.
    EXPECT_NEAR(covered, hull_area(c.points), 1e-6 * hull_area(c.points));
    EXPECT_EQ(used.size(), c.points.size());
  }
}

TEST(Delaunay, SkipsDuplicatePoints) {
  // Six entries but four distinct corners of a square, which two triangles fill.
  std::vector<Vec2> points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {10, 10}, {0, 0}};
  EXPECT_EQ(triangulate(points).size(), 2u);
}

TEST(Outline, TracesADiscAsOneLoopOfItsArea) {
  Image image(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
      // Alpha falls from 1 at distance 19.5 to 0 at 20.5, so the 0.5 level lies on a circle of
      // radius 20.
      image.at(x, y).a =
          static_cast<float>(std::clamp(20.5 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0));
    }
  const std::vector<Polyline> loops = trace_outline(image, 0.5f);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_NEAR(std::abs(area(loops[0])), M_PI * 20 * 20, M_PI * 20 * 20 * 0.01);
  // Thinning keeps the shape within its tolerance; refining bounds every edge.
  const Polyline thin = simplify(loops[0], 0.5);
  EXPECT_LT(thin.size(), loops[0].size() / 2);
  EXPECT_NEAR(std::abs(area(thin)), M_PI * 20 * 20, M_PI * 20 * 20 * 0.03);
  const Polyline fine = subdivide(thin, 2.0);
  // The modulo brings in the closing edge from the last point back to the first.
  for (size_t i = 0; i < fine.size(); ++i)
    EXPECT_LE(std::sqrt(length_squared(fine[(i + 1) % fine.size()] - fine[i])), 2.0 + 1e-9);
}

TEST(Outline, GivesAHoleItsOwnLoopTurningTheOtherWay) {
  Image ring(40, 40);
  for (int y = 4; y < 36; ++y)
    for (int x = 4; x < 36; ++x)
      if (x < 14 || x >= 26 || y < 14 || y >= 26) ring.at(x, y).a = 1;
  const std::vector<Polyline> loops = trace_outline(ring, 0.5f);
  ASSERT_EQ(loops.size(), 2u);
  // Opposite turning gives areas of opposite sign, so the product is negative whichever loop comes
  // first.
  EXPECT_LT(area(loops[0]) * area(loops[1]), 0);
}

}  // namespace
}  // namespace shardsight::maker
