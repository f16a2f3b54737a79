// Greedy insertion over a Delaunay triangulation: every triangle knows its flat colour and its
// weighted error against the picture; the triangle with the largest error gets a point where
// its error lies, and only the triangles that insertion made are measured again. Edges then
// turn where the other diagonal fits better, and the points move a little where that helps:
// the triangles' sides come to lie along the picture's edges.
#include "maker/ErrorPolyizer.hpp"

#include "maker/Delaunay.hpp"
#include "maker/FlatFit.hpp"
#include "maker/Importance.hpp"
#include "maker/Jitter.hpp"
#include "maker/Outline.hpp"
#include "maker/TriangleSums.hpp"

#include <cmath>
#include <optional>
#include <queue>
#include <stdexcept>
#include <utility>

namespace shardsight::maker {
namespace {

constexpr float kOpaque = 0.5f;
constexpr int kMargin = 4;
// Working pixels between a new point and the corners of the triangle it splits: closer, it
// would only make slivers.
constexpr double kMinGap = 1.5;
// Twice the least area, in square working pixels, of a triangle that a turned edge or a moved
// point leaves.
constexpr double kMinTwiceArea = 2.0;
// What a pixel on the wrong side of the outline costs, against a colour error of up to 3.
constexpr double kCoverageError = 1.0;

// The values summed over triangles: alpha, alpha × colour, weight, weight × colour and
// weight × |colour|², colours centred on mid-grey so that the sums of squares keep their
// precision.
enum Value { kAlpha = 0, kAlphaColour = 1, kWeight = 4, kWeightColour = 5, kWeightSquare = 8 };

struct Work {
  Image image;
  TriangleSums sums;
};

struct Fit {
  float mean[3] = {0.5f, 0.5f, 0.5f};  // sRGB
  double error = 0;
  bool kept = false;  // the triangle belongs to the picture
};

// The error of pixel values v against a flat colour (centred on grey).
double error_of(const TriangleSums::Values& v, long count, const double (&mean)[3], bool kept) {
  if (!kept) return kCoverageError * v[kAlpha];
  double e = v[kWeightSquare] + kCoverageError * (static_cast<double>(count) - v[kAlpha]);
  for (int c = 0; c < 3; ++c) e += mean[c] * (mean[c] * v[kWeight] - 2 * v[kWeightColour + c]);
  return std::max(0.0, e);
}

Fit fit(const Work& work, const Vec2 (&p)[3]) {
  long count = 0;
  const TriangleSums::Values v = work.sums.over(p, count);
  Fit out;
  // Part of the picture when its pixels are at least half opaque on the whole.
  if (count > 0) {
    out.kept = v[kAlpha] >= kOpaque * static_cast<double>(count);
  } else {
    const Vec2 c = (p[0] + p[1] + p[2]) * (1.0 / 3.0);
    out.kept = work.image.alpha_at(static_cast<float>(c.x), static_cast<float>(c.y)) >= kOpaque;
  }
  double mean[3] = {0, 0, 0};
  if (v[kAlpha] > 0) {
    for (int c = 0; c < 3; ++c) mean[c] = v[kAlphaColour + c] / v[kAlpha];
  } else {
    // A sliver between pixel centres: the colour under its centre.
    const Vec2 c = (p[0] + p[1] + p[2]) * (1.0 / 3.0);
    const Rgba s = work.image.sample(static_cast<float>(c.x), static_cast<float>(c.y));
    const float under[3] = {s.r, s.g, s.b};
    for (int k = 0; k < 3; ++k) mean[k] = s.a > 0 ? std::min(1.0f, under[k] / s.a) - 0.5 : 0;
  }
  for (int c = 0; c < 3; ++c) out.mean[c] = static_cast<float>(mean[c] + 0.5);
  out.error = error_of(v, count, mean, out.kept);
  return out;
}

// Where the triangle's error lies: its pixels' centroid weighted by their error, unless that
// falls too near a corner.
std::optional<Vec2> error_centre(const Work& work, const Vec2 (&p)[3], const Fit& f) {
  const double mean[3] = {f.mean[0] - 0.5, f.mean[1] - 0.5, f.mean[2] - 0.5};
  double sx = 0, sy = 0, total = 0;
  work.sums.rows(p, [&](int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
      const double e = error_of(work.sums.at(x, y), 1, mean, f.kept);
      sx += e * (x + 0.5), sy += e * (y + 0.5), total += e;
    }
  });
  if (total <= 0) return std::nullopt;
  const Vec2 q{sx / total, sy / total};
  for (const Vec2& corner : p)
    if (length_squared(q - corner) < kMinGap * kMinGap) return std::nullopt;
  return q;
}

Vec2 corner(const DelaunayMesh& mesh, int face, int k) {
  return mesh.point(mesh.face(face).v[k]);
}

Fit fit(const Work& work, const DelaunayMesh& mesh, int face) {
  const Vec2 p[3] = {corner(mesh, face, 0), corner(mesh, face, 1), corner(mesh, face, 2)};
  return fit(work, p);
}

// Turns the edges between kept triangles wherever the other diagonal of their quadrilateral
// fits the picture better, from the given faces outwards. Returns the faces made.
std::vector<int> turn_edges(const Work& work, DelaunayMesh& mesh, std::vector<Fit>& fits,
                            std::vector<int> queue) {
  std::vector<int> made;
  long budget = 8L * static_cast<long>(queue.size()) + 64;
  while (!queue.empty() && budget-- > 0) {
    const int face = queue.back();
    queue.pop_back();
    if (!mesh.inner(face) || !fits[face].kept) continue;
    for (int k = 0; k < 3; ++k) {
      const DelaunayMesh::Face& f = mesh.face(face);
      const int other = f.n[k];
      if (other < 0 || !mesh.inner(other) || !fits[other].kept) continue;
      const int b = f.v[(k + 1) % 3], c = f.v[(k + 2) % 3];
      int d = -1;
      for (const int v : mesh.face(other).v)
        if (v != b && v != c) d = v;
      const Vec2 pa = mesh.point(f.v[k]), pb = mesh.point(b), pc = mesh.point(c),
                 pd = mesh.point(d);
      if (orient(pa, pb, pd) < kMinTwiceArea || orient(pa, pd, pc) < kMinTwiceArea) continue;
      const Vec2 first[3] = {pa, pb, pd}, second[3] = {pa, pd, pc};
      const Fit x = fit(work, first), y = fit(work, second);
      if (!x.kept || !y.kept) continue;
      const double before = fits[face].error + fits[other].error;
      if (x.error + y.error >= before * (1 - 1e-9) - 1e-9) continue;
      if (!mesh.flip(face, k)) continue;
      fits.resize(mesh.face_count());
      for (int m = 0; m < 2; ++m) {
        fits[mesh.made()[m]] = m == 0 ? x : y;
        queue.push_back(mesh.made()[m]);
        made.push_back(mesh.made()[m]);
      }
      break;
    }
  }
  return made;
}

// Moves each point that is free to move (not on the outline) by a few pixels at a time
// wherever the triangles around it fit better, halving the step down to half a pixel.
void polish(const Work& work, DelaunayMesh& mesh, int fixed, std::vector<Fit>& fits) {
  std::vector<std::vector<int>> star(mesh.point_count());
  for (int face = 0; face < mesh.face_count(); ++face)
    if (mesh.face(face).alive)
      for (const int v : mesh.face(face).v) star[v].push_back(face);
  std::vector<Fit> trial, best_fits;
  for (double step = 2.0; step >= 0.5; step *= 0.5) {
    for (int v = fixed; v < mesh.point_count(); ++v) {
      if (star[v].empty() ||
          std::any_of(star[v].begin(), star[v].end(), [&](int f) { return !mesh.inner(f); }))
        continue;
      double now = 0;
      for (const int f : star[v]) now += fits[f].error;
      const Vec2 home = mesh.point(v);
      std::optional<Vec2> best;
      for (int dir = 0; dir < 8; ++dir) {
        const double angle = dir * (M_PI / 4);
        const Vec2 to = home + Vec2{std::cos(angle), std::sin(angle)} * step;
        trial.clear();
        double error = 0;
        bool valid = true;
        for (const int f : star[v]) {
          Vec2 p[3];
          for (int k = 0; k < 3; ++k) {
            const int corner_index = mesh.face(f).v[k];
            p[k] = corner_index == v ? to : mesh.point(corner_index);
          }
          if (orient(p[0], p[1], p[2]) < kMinTwiceArea) valid = false;
          trial.push_back(fit(work, p));
          if (trial.back().kept != fits[f].kept) valid = false;
          error += trial.back().error;
        }
        if (valid && error < now * (1 - 1e-9) - 1e-9) {
          now = error;
          best = to;
          best_fits = trial;
        }
      }
      if (!best) continue;
      mesh.move_point(v, *best);
      for (std::size_t i = 0; i < star[v].size(); ++i) fits[star[v][i]] = best_fits[i];
    }
  }
}

Work prepare(const Image& source, const RefineOptions& options, Framing& framed) {
  const PixelBox box = alpha_box(source, 0.25f);
  if (box.width() == 0) throw std::runtime_error("the picture is fully transparent");
  Image image = frame(source, box, options.work_size, kMargin);
  framed = framing(box, options.work_size, kMargin);
  std::vector<Box> faces;
  for (const Box& face : options.faces) {
    const Vec2 a = framed.to_output({face.x0, face.y0}), b = framed.to_output({face.x1, face.y1});
    faces.push_back({a.x, a.y, b.x, b.y});
  }
  const std::vector<float> weight = importance_map(image, faces);
  const int w = image.width();
  TriangleSums sums(w, image.height(), [&](int x, int y, TriangleSums::Values& v) {
    const Rgba& p = image.at(x, y);
    const double a = p.a, iw = weight[static_cast<std::size_t>(y) * w + x];
    const float straight[3] = {p.r, p.g, p.b};
    v[kAlpha] = a;
    v[kWeight] = iw;
    v[kWeightSquare] = 0;
    for (int c = 0; c < 3; ++c) {
      const double centred = a > 0 ? std::min(1.0f, straight[c] / p.a) - 0.5 : 0;
      v[kAlphaColour + c] = a * centred;
      v[kWeightColour + c] = iw * centred;
      v[kWeightSquare] += iw * centred * centred;
    }
  });
  return {std::move(image), std::move(sums)};
}

// The outline at the even spacing, then a sparse jittered grid inside: where the search
// starts. Returns how many points lie on the outline (the first ones inserted).
int start_points(const Work& work, double spacing, std::uint32_t seed, DelaunayMesh& mesh) {
  auto add = [&](Vec2 p) {
    const int face = mesh.locate(p);
    if (face < 0) return;
    for (const int v : mesh.face(face).v)
      if (length_squared(mesh.point(v) - p) < 1e-12) return;
    mesh.insert(p, face);
  };
  for (const Polyline& loop : trace_outline(work.image, kOpaque)) {
    if (std::abs(area(loop)) < spacing * spacing * 0.5) continue;
    const Polyline thin = simplify(loop, std::max(0.5, spacing * 0.12));
    if (thin.size() < 3) continue;
    for (const Vec2& p : subdivide(thin, spacing)) add(p);
  }
  const int outline = mesh.point_count();
  const double step = spacing * 4;
  Jitter jitter(seed);
  const int w = work.image.width(), h = work.image.height();
  for (double y = step * 0.5; y < h; y += step) {
    for (double x = step * 0.5; x < w; x += step) {
      const Vec2 p{x + jitter.next() * step * 0.3, y + jitter.next() * step * 0.3};
      if (work.image.alpha_at(static_cast<float>(p.x), static_cast<float>(p.y)) >= kOpaque) add(p);
    }
  }
  return outline;
}

}  // namespace

PolyPicture polyize_by_error(const Image& source, const RefineOptions& options) {
  if (options.triangles < 2) throw std::runtime_error("the triangle count must be at least 2");
  PolyPicture picture;
  const Work work = prepare(source, options, picture.framing);
  const int w = work.image.width(), h = work.image.height();
  long opaque = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) opaque += work.image.at(x, y).a >= kOpaque ? 1 : 0;
  // The spacing of evenly spread points that would give the count.
  const double spacing =
      std::max(2.0, std::sqrt(2.0 * static_cast<double>(opaque) / options.triangles));
  DelaunayMesh mesh({0, 0}, {static_cast<double>(w), static_cast<double>(h)});
  const int outline = start_points(work, spacing, options.seed, mesh);

  std::vector<Fit> fits;
  std::priority_queue<std::pair<double, int>> worst;
  long kept = 0;
  auto measure = [&](int face) {
    fits.resize(mesh.face_count());
    if (!mesh.inner(face)) return;
    fits[face] = fit(work, mesh, face);
    if (fits[face].kept) ++kept;
    if (fits[face].error > 0) worst.push({fits[face].error, face});
  };
  auto queue_again = [&](const std::vector<int>& faces) {
    for (const int face : faces)
      if (mesh.face(face).alive && fits[face].error > 0) worst.push({fits[face].error, face});
  };
  auto inner_faces = [&] {
    std::vector<int> all;
    for (int face = 0; face < mesh.face_count(); ++face)
      if (mesh.inner(face)) all.push_back(face);
    return all;
  };
  for (int face = 0; face < mesh.face_count(); ++face) measure(face);
  queue_again(turn_edges(work, mesh, fits, inner_faces()));
  // Each point makes about two triangles of the picture: a picture where points go in vain
  // still ends.
  const long most_points = 8L * options.triangles + 64;
  for (long points = 0; kept < options.triangles && !worst.empty() && points < most_points;) {
    const int face = worst.top().second;
    worst.pop();
    if (!mesh.face(face).alive) continue;
    const Vec2 p[3] = {corner(mesh, face, 0), corner(mesh, face, 1), corner(mesh, face, 2)};
    const std::optional<Vec2> at = error_centre(work, p, fits[face]);
    if (!at || mesh.insert(*at, face) < 0) continue;
    ++points;
    for (const int gone : mesh.removed())
      if (fits[gone].kept) --kept;
    const std::vector<int> made = mesh.made();
    for (const int m : made) measure(m);
    queue_again(turn_edges(work, mesh, fits, made));
  }

  // Points that move make other diagonals better, and turned edges give points new room.
  for (int round = 0; round < 2; ++round) {
    polish(work, mesh, outline, fits);
    turn_edges(work, mesh, fits, inner_faces());
  }
  for (const int face : inner_faces()) {
    if (!fits[face].kept) continue;
    const DelaunayMesh::Face& f = mesh.face(face);
    PolyTriangle out{{mesh.point(f.v[0]), mesh.point(f.v[1]), mesh.point(f.v[2])}, {0, 0, 0}};
    for (int c = 0; c < 3; ++c) out.colour[c] = srgb_to_linear(fits[face].mean[c]);
    picture.triangles.push_back(out);
  }
  picture.spacing = spacing;
  picture.width = w;
  picture.height = h;
  measure_fit(picture, work.image, kOpaque);
  return picture;
}

}  // namespace shardsight::maker
