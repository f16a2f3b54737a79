// Point sampling (outline, colour edges, jittered inner grid), Delaunay triangulation, and
// the search for the spacing that yields the wanted triangle count.
#include "maker/Polyizer.hpp"

#include "maker/Delaunay.hpp"
#include "maker/Edges.hpp"
#include "maker/FlatFit.hpp"
#include "maker/Jitter.hpp"
#include "maker/Outline.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace shardsight::maker {
namespace {

// Turns a picture into flat-coloured triangles, as near to the wanted number as the search gets.
// polyize analyses the picture once, then samples points, triangulates and counts for one trial
// spacing after another, remembering the closest. Only that spacing is coloured, from points
// sampled again: sample_points depends on nothing but the analysis, spacing and seed, so the
// repeat gives the mesh that was counted. One alpha level decides what is solid for the outline,
// the edges, the inner points, the triangles and the coverage.
constexpr float opaque_level = 0.5f;
constexpr int margin = 4;
// On the scale of Analysis::edges, where a full step in one channel is 1. A grey step of 0.1 in
// all three gives about 0.173 and passes.
constexpr double edge_threshold = 0.16;

// Points with a minimum distance between them, through a hash grid of that distance.
class SpacedPoints {
 public:
  // The extra column and row hold the remainder: width 100 with cell 7.5 gives 14 columns.
  SpacedPoints(int width, int height, double cell)
      : cell_(cell),
        cols_(static_cast<int>(width / cell) + 1),
        rows_(static_cast<int>(height / cell) + 1),
        grid_(static_cast<size_t>(cols_) * rows_) {}

  bool near(Vec2 p, double radius) const {
    // Two points closer than the radius are at most this many cells apart on each axis, so no
    // other cells need a look. A point exactly at the radius does not count as near.
    const int reach = static_cast<int>(std::ceil(radius / cell_));
    const int cx = column(p.x), cy = row(p.y);
    for (int y = std::max(0, cy - reach); y <= std::min(rows_ - 1, cy + reach); ++y)
      for (int x = std::max(0, cx - reach); x <= std::min(cols_ - 1, cx + reach); ++x)
        for (int i : grid_[static_cast<size_t>(y) * cols_ + x])
          if (length_squared(points_[i] - p) < radius * radius) return true;
    return false;
  }

  // Does not check the distance itself; callers ask near() first where spacing matters. The index
  // is taken before the push, so it is the point's place in points().
  void add(Vec2 p) {
    grid_[static_cast<size_t>(row(p.y)) * cols_ + column(p.x)].push_back(
        static_cast<int>(points_.size()));
    points_.push_back(p);
  }

  const std::vector<Vec2>& points() const { return points_; }

 private:
  // The clamp puts points on or past the far side into the last cell, which keeps the grid index
  // valid.
  int column(double x) const { return std::clamp(static_cast<int>(x / cell_), 0, cols_ - 1); }
  int row(double y) const { return std::clamp(static_cast<int>(y / cell_), 0, rows_ - 1); }

  double cell_;
  int cols_, rows_;
  // Must stay below cols_ and rows_: members are initialised in declaration order and this one is
  // sized from them.
  std::vector<std::vector<int>> grid_;
  std::vector<Vec2> points_;
};

struct EdgePixel {
  float strength;
  int x, y;
};

// What every spacing shares: the framed picture, its outline and its colour edges.
struct Analysis {
  Image image;
  Framing framing;
  std::vector<Polyline> outline;
  std::vector<float> edges;  // Sobel strength on straight colour, faded near the outline
};

Analysis analyse(const Image& source, int work_size) {
  const PixelBox box = alpha_box(source, 0.25f);
  if (box.width() == 0) throw std::runtime_error("the picture is fully transparent");
  Analysis a;
  a.image = frame(source, box, work_size, margin);
  a.framing = framing(box, work_size, margin);
  a.outline = trace_outline(a.image, opaque_level);
  // Two-pixel taps: the working picture is an enlarged one, so its steps are a few pixels wide.
  a.edges = colour_edges(a.image, 2, opaque_level);
  return a;
}

std::vector<Vec2> sample_points(const Analysis& a, double spacing, std::uint32_t seed) {
  const int w = a.image.width(), h = a.image.height();
  SpacedPoints points(w, h, spacing * 0.5);
  // The outline first: it decides the silhouette.
  for (const Polyline& loop : a.outline) {
    // Skips specks and small holes: at spacing 20, loops under 200 square pixels. The area's sign
    // depends on the loop's direction, hence abs.
    if (std::abs(area(loop)) < spacing * spacing * 0.5) continue;
    const Polyline thin = simplify(loop, std::max(0.5, spacing * 0.12));
    if (thin.size() < 3) continue;
    // Added without a near() test, so the outline is never thinned by other points.
    for (const Vec2& p : subdivide(thin, spacing)) points.add(p);
  }
  // Then the strongest colour edges, strongest first. They get the densest points (half the
  // spacing): eyes, mouths and stripes are what makes a picture recognisable.
  std::vector<EdgePixel> candidates;
  // Cells of fractional size, so that the count changes smoothly with the spacing.
  const double cell = std::max(1.0, spacing * 0.5);
  // A cell ends where the next begins, so no pixel is missed or taken twice: cell 2.5 gives bounds
  // 0, 2, 5, 7, 10.
  auto edge_of = [&](int i, int limit) { return std::min(limit, static_cast<int>(i * cell)); };
  for (int j = 0; edge_of(j, h) < h; ++j) {
    for (int i = 0; edge_of(i, w) < w; ++i) {
      EdgePixel best{0, 0, 0};
      for (int y = edge_of(j, h); y < edge_of(j + 1, h); ++y)
        for (int x = edge_of(i, w); x < edge_of(i + 1, w); ++x) {
          const float s = a.edges[static_cast<size_t>(y) * w + x];
          if (s > best.strength) best = {s, x, y};
        }
      if (best.strength > edge_threshold) candidates.push_back(best);
    }
  }
  // Stable, so equal strengths keep scan order and the chosen points do not depend on the
  // library's sort.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const EdgePixel& l, const EdgePixel& r) { return l.strength > r.strength; });
  for (const EdgePixel& e : candidates) {
    const Vec2 p{e.x + 0.5, e.y + 0.5};
    if (!points.near(p, spacing * 0.35)) points.add(p);
  }
  // A sparse jittered grid fills the flat areas.
  const double step = spacing * 2.2;
  // Restarted on each call, so a spacing gives the same points whenever it is tried.
  Jitter jitter(seed);
  for (double y = step * 0.5; y < h; y += step) {
    for (double x = step * 0.5; x < w; x += step) {
      // Braces evaluate left to right, which fixes the draw for x before y. Drawing before the
      // tests means a rejected point does not shift the numbers of later ones.
      const Vec2 p{x + jitter.next() * step * 0.35, y + jitter.next() * step * 0.35};
      if (a.image.alpha_at(static_cast<float>(p.x), static_cast<float>(p.y)) < opaque_level)
        continue;
      if (!points.near(p, step * 0.55)) points.add(p);
    }
  }
  return points.points();
}

std::vector<Triangle> opaque_triangles(const Analysis& a, const std::vector<Vec2>& points) {
  std::vector<Triangle> kept;
  for (const Triangle& t : triangulate(points)) {
    const Vec2 p0 = points[t.a], p1 = points[t.b], p2 = points[t.c];
    if (std::abs(orient(p0, p1, p2)) < 0.1) continue;
    const Vec2 c = (p0 + p1 + p2) * (1.0 / 3.0);
    // A Delaunay mesh spans the convex hull, so triangles across notches and holes are dropped by
    // the alpha at their centre.
    if (a.image.alpha_at(static_cast<float>(c.x), static_cast<float>(c.y)) >= opaque_level)
      kept.push_back(t);
  }
  return kept;
}

PolyPicture colour(const Analysis& a, const std::vector<Vec2>& points,
                   const std::vector<Triangle>& triangles, double spacing) {
  const int w = a.image.width(), h = a.image.height();
  std::vector<float> linear(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = a.image.at(x, y);
      float* out = &linear[(static_cast<size_t>(y) * w + x) * 3];
      if (p.a <= 0) continue;
      out[0] = srgb_to_linear(std::min(1.0f, p.r / p.a));
      out[1] = srgb_to_linear(std::min(1.0f, p.g / p.a));
      out[2] = srgb_to_linear(std::min(1.0f, p.b / p.a));
    }
  }
  PolyPicture picture;
  picture.spacing = spacing;
  picture.framing = a.framing;
  picture.width = w;
  picture.height = h;
  for (const Triangle& t : triangles) {
    PolyTriangle out{{points[t.a], points[t.b], points[t.c]}, {0, 0, 0}};
    double sum[3] = {0, 0, 0}, weight = 0;
    raster(out.p, w, h, [&](int x, int y) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const float alpha = a.image.at(x, y).a;
      for (int c = 0; c < 3; ++c) sum[c] += linear[i * 3 + c] * alpha;
      weight += alpha;
    });
    if (weight <= 0) {
      // A sliver between pixel centres: take the colour under its centre.
      const Vec2 c = (out.p[0] + out.p[1] + out.p[2]) * (1.0 / 3.0);
      const int x = std::clamp(static_cast<int>(c.x), 0, w - 1);
      const int y = std::clamp(static_cast<int>(c.y), 0, h - 1);
      for (int k = 0; k < 3; ++k) sum[k] = linear[(static_cast<size_t>(y) * w + x) * 3 + k];
      weight = 1;
    }
    for (int c = 0; c < 3; ++c) out.colour[c] = static_cast<float>(sum[c] / weight);
    picture.triangles.push_back(out);
  }
  measure_fit(picture, a.image, opaque_level);
  return picture;
}

}  // namespace

PolyPicture polyize(const Image& source, const PolyizeOptions& options) {
  if (options.triangles < 2) throw std::runtime_error("the triangle count must be at least 2");
  const Analysis a = analyse(source, options.work_size);
  double best_spacing = 1.0;
  long best_miss = -1;
  // Whole-number form of one percent: 400 triangles allow a miss of 4, while fewer than 100 need
  // an exact hit.
  auto close_enough = [&] { return best_miss >= 0 && best_miss * 100 <= options.triangles; };
  auto count_at = [&](double spacing) {
    const long count =
        static_cast<long>(opaque_triangles(a, sample_points(a, spacing, options.seed)).size());
    const long miss = std::labs(count - options.triangles);
    // Keeps the best of all trials, since the last one bisected need not be the closest. A tie
    // keeps the earlier.
    if (best_miss < 0 || miss < best_miss) {
      best_miss = miss;
      best_spacing = spacing;
    }
    return count;
  };
  // The count falls as the spacing grows, though not strictly: bisect the spacing on a log
  // scale, then try its close neighbours until one lands within a percent.
  double lo = 1.0, hi = options.work_size / 3.0;
  for (int step = 0; step < 48 && !close_enough(); ++step) {
    // The geometric mean halves the range on a log scale: with work_size 300 the first trial is
    // sqrt(1 × 100) = 10. Too many triangles raise lo, to widen the spacing.
    const double spacing = std::sqrt(lo * hi);
    if (count_at(spacing) > options.triangles)
      lo = spacing;
    else
      hi = spacing;
  }
  // A copy, because count_at moves best_spacing while the neighbours are tried.
  const double centre = best_spacing;
  for (int k = 1; k <= 24 && !close_enough(); ++k)
    count_at(centre * (1.0 + 0.002 * ((k + 1) / 2) * (k % 2 ? 1 : -1)));
  const std::vector<Vec2> points = sample_points(a, best_spacing, options.seed);
  return colour(a, points, opaque_triangles(a, points), best_spacing);
}

}  // namespace shardsight::maker
