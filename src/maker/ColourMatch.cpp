// Colour statistics in CIELAB, matched by an affine stretch; the outline's lift by bisection.
#include "maker/ColourMatch.hpp"

#include "maker/Colour.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace shardsight::maker {
namespace {

// The most a stretch or a lift may change: beyond it a picture looks painted, not photographed.
constexpr double kMostStretch = 4.0 / 3.0;
constexpr double kMostLift = 0.6;
// An outline this dark or darker stands at less than 2:1 against the lightest dark background.
constexpr double kDarkOutline = 0.13;

std::array<double, 3> srgb_of(const PolyTriangle& t) {
  return {linear_to_srgb(t.colour[0]), linear_to_srgb(t.colour[1]), linear_to_srgb(t.colour[2])};
}

void set_srgb(PolyTriangle& t, const std::array<double, 3>& srgb) {
  for (int c = 0; c < 3; ++c)
    t.colour[c] = srgb_to_linear(static_cast<float>(std::clamp(srgb[c], 0.0, 1.0)));
}

struct Sums {
  double weight = 0, l = 0, l2 = 0, chroma = 0;
  void add(const std::array<double, 3>& lab, double w) {
    weight += w, l += w * lab[0], l2 += w * lab[0] * lab[0];
    chroma += w * std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
  }
  ColourStats stats() const {
    if (weight <= 0) return {};
    const double mean = l / weight;
    return {mean, std::sqrt(std::max(0.0, l2 / weight - mean * mean)), chroma / weight};
  }
};

// The tone curve of a lift by `s`, on lightness from 0 to 1: black to s, the middle raised by a
// gamma, white kept.
double lifted(double v, double s) {
  return s + (1 - s) * std::pow(std::clamp(v, 0.0, 1.0), 1 / (1 + 2 * s));
}

}  // namespace

ColourStats pixel_stats(const Image& picture) {
  Sums sums;
  // Every third pixel of every third row: the statistics of a photo come out the same.
  for (int y = 0; y < picture.height(); y += 3) {
    for (int x = 0; x < picture.width(); x += 3) {
      const Rgba& p = picture.at(x, y);
      if (p.a < 0.5f) continue;
      sums.add(srgb_to_lab({std::min(1.0f, p.r / p.a), std::min(1.0f, p.g / p.a),
                            std::min(1.0f, p.b / p.a)}),
               1);
    }
  }
  return sums.stats();
}

ColourStats triangle_stats(const PolyPicture& picture) {
  Sums sums;
  for (const PolyTriangle& t : picture.triangles)
    sums.add(srgb_to_lab(srgb_of(t)), std::abs(orient(t.p[0], t.p[1], t.p[2])));
  return sums.stats();
}

void match_colour(PolyPicture& picture, const ColourStats& photo) {
  const ColourStats now = triangle_stats(picture);
  const auto stretch = [](double want, double have) {
    return have > 0 ? std::clamp(want / have, 1.0, kMostStretch) : 1.0;
  };
  const double light = stretch(photo.contrast, now.contrast);
  const double chroma = stretch(photo.chroma, now.chroma);
  for (PolyTriangle& t : picture.triangles) {
    std::array<double, 3> lab = srgb_to_lab(srgb_of(t));
    lab[0] = std::clamp(now.lightness + (lab[0] - now.lightness) * light, 0.0, 100.0);
    lab[1] *= chroma, lab[2] *= chroma;
    set_srgb(t, lab_to_srgb(lab));
  }
}

double outline_luminance(const PolyPicture& picture) {
  // An edge by its two corners in either order; the corners of neighbours are the same points.
  using Corner = std::pair<double, double>;
  std::map<std::pair<Corner, Corner>, int> edges;
  auto key = [](Vec2 a, Vec2 b) {
    Corner ca{a.x, a.y}, cb{b.x, b.y};
    return ca < cb ? std::make_pair(ca, cb) : std::make_pair(cb, ca);
  };
  for (const PolyTriangle& t : picture.triangles)
    for (int k = 0; k < 3; ++k) ++edges[key(t.p[k], t.p[(k + 1) % 3])];
  double sum = 0, length = 0;
  for (const PolyTriangle& t : picture.triangles) {
    for (int k = 0; k < 3; ++k) {
      if (edges[key(t.p[k], t.p[(k + 1) % 3])] != 1) continue;
      const double l = std::sqrt(length_squared(t.p[(k + 1) % 3] - t.p[k]));
      sum += l * relative_luminance(srgb_of(t));
      length += l;
    }
  }
  return length > 0 ? sum / length : 0;
}

bool lift_dark_outline(PolyPicture& picture) {
  if (picture.triangles.empty() || outline_luminance(picture) >= kDarkOutline) return false;
  const PolyPicture before = picture;
  // Lightness alone: a lifted colour keeps its chroma, so the picture does not wash out.
  std::vector<std::array<double, 3>> labs;
  for (const PolyTriangle& t : before.triangles) labs.push_back(srgb_to_lab(srgb_of(t)));
  auto lift = [&](double s) {
    for (std::size_t i = 0; i < picture.triangles.size(); ++i) {
      std::array<double, 3> lab = labs[i];
      lab[0] = 100 * lifted(lab[0] / 100, s);
      set_srgb(picture.triangles[i], lab_to_srgb(lab));
    }
  };
  // The outline brightens steadily with the lift: bisect for the least lift that is enough.
  double lo = 0, hi = kMostLift;
  for (int step = 0; step < 24; ++step) {
    const double mid = (lo + hi) * 0.5;
    lift(mid);
    (outline_luminance(picture) >= kOutlineLuminance ? hi : lo) = mid;
  }
  lift(hi);
  return true;
}

}  // namespace shardsight::maker
