// The background is modelled as a smooth field, a quadratic in x and y per CIELAB channel,
// fitted to the square's border robustly (a subject touching the border does not bend it). A
// border that the field does not explain is a busy background. Pixels near the field, or a
// darker shade of it reached gradually (a soft shadow), are background as far as a flood from
// the border reaches them; the largest region left is the subject.
#include "maker/SubjectCutOut.hpp"

#include "maker/Colour.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace shardsight::maker {
namespace {

// The working side: the cut-out is found on the square shrunk to it.
constexpr int kWorkSide = 320;
// The border band the background is fitted to, as a share of the side.
constexpr double kBand = 0.03;
// A border pixel this close (ΔE) to the field is explained by it; a plain background explains
// this share of its border.
constexpr double kExplained = 10;
constexpr double kPlainShare = 0.75;
// A shadow keeps the background's chromaticity and darkens it to no less than this share of
// its light, and each step into it changes the colour by no more than kSoftStep (ΔE a pixel).
constexpr double kDarkestShadow = 0.2;
constexpr double kShadowTint = 0.07;
constexpr double kSoftStep = 4.0;
// The subject's least and largest share of the square.
constexpr double kLeastSubject = 0.05;
constexpr double kLargestSubject = 0.9;

using Lab = std::array<double, 3>;
constexpr int kTerms = 6;  // 1, u, v, u², uv, v²

std::array<double, kTerms> terms(double u, double v) {
  return {1, u, v, u * u, u * v, v * v};
}

// Least squares for one channel: solves the normal equations by Gaussian elimination.
std::array<double, kTerms> fit(const std::vector<std::array<double, kTerms>>& rows,
                               const std::vector<double>& values) {
  double a[kTerms][kTerms + 1] = {};
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (int r = 0; r < kTerms; ++r) {
      for (int c = 0; c < kTerms; ++c) a[r][c] += rows[i][r] * rows[i][c];
      a[r][kTerms] += rows[i][r] * values[i];
    }
  for (int r = 0; r < kTerms; ++r) a[r][r] += 1e-6;  // a border of one colour leaves u² = v²
  for (int col = 0; col < kTerms; ++col) {
    int pivot = col;
    for (int r = col + 1; r < kTerms; ++r)
      if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
    std::swap(a[col], a[pivot]);
    for (int r = 0; r < kTerms; ++r) {
      if (r == col || a[col][col] == 0) continue;
      const double f = a[r][col] / a[col][col];
      for (int c = col; c <= kTerms; ++c) a[r][c] -= f * a[col][c];
    }
  }
  std::array<double, kTerms> out{};
  for (int r = 0; r < kTerms; ++r) out[r] = a[r][r] != 0 ? a[r][kTerms] / a[r][r] : 0;
  return out;
}

double distance(const Lab& a, const Lab& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

struct Field {
  std::array<std::array<double, kTerms>, 3> channel;
  Lab at(double u, double v) const {
    const auto t = terms(u, v);
    Lab out{0, 0, 0};
    for (int c = 0; c < 3; ++c)
      for (int k = 0; k < kTerms; ++k) out[c] += channel[c][k] * t[k];
    return out;
  }
};

// A darker shade of the background's colour: the same chromaticity in linear light.
bool shade_of(const Rgba& pixel, const Lab& background) {
  const std::array<double, 3> b = lab_to_srgb(background);
  double bl[3], pl[3], dot = 0, bb = 0;
  for (int c = 0; c < 3; ++c) {
    bl[c] = srgb_to_linear(static_cast<float>(b[c]));
    dot += bl[c] * (pl[c] = srgb_to_linear(std::min(1.0f, c == 0   ? pixel.r
                                                          : c == 1 ? pixel.g
                                                                   : pixel.b)));
    bb += bl[c] * bl[c];
  }
  if (bb <= 1e-6) return false;
  const double k = dot / bb;
  if (k < kDarkestShadow || k > 1.02) return false;
  double off = 0;
  for (int c = 0; c < 3; ++c) off += (pl[c] - k * bl[c]) * (pl[c] - k * bl[c]);
  return std::sqrt(off / bb) < kShadowTint;
}

}  // namespace

std::optional<std::vector<float>> subject_mask(const Image& square) {
  const int side = square.width();
  if (side < 8 || square.height() != side) return std::nullopt;
  const int n = std::min(side, kWorkSide);
  const Image small = frame(square, {0, 0, side, side}, n, 0);
  std::vector<Lab> lab(static_cast<std::size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const Rgba& p = small.at(x, y);
      lab[y * n + x] = srgb_to_lab({std::min(1.0f, p.r), std::min(1.0f, p.g), std::min(1.0f, p.b)});
    }
  auto uv = [&](int i) { return std::pair{(i % n + 0.5) / n * 2 - 1, (i / n + 0.5) / n * 2 - 1}; };

  // The field, fitted to the border band three times over, each time to the pixels it explained.
  const int band = std::max(2, static_cast<int>(n * kBand));
  std::vector<int> border;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (x < band || y < band || x >= n - band || y >= n - band) border.push_back(y * n + x);
  std::vector<int> fitted = border;
  Field field;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::array<double, kTerms>> rows;
    std::array<std::vector<double>, 3> values;
    for (const int i : fitted) {
      const auto [u, v] = uv(i);
      rows.push_back(terms(u, v));
      for (int c = 0; c < 3; ++c) values[c].push_back(lab[i][c]);
    }
    if (rows.size() < kTerms) return std::nullopt;
    for (int c = 0; c < 3; ++c) field.channel[c] = fit(rows, values[c]);
    std::vector<double> residual;
    for (const int i : border) {
      const auto [u, v] = uv(i);
      residual.push_back(distance(lab[i], field.at(u, v)));
    }
    std::vector<double> sorted = residual;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double keep = std::max(4.0, 2.5 * 1.4826 * sorted[sorted.size() / 2]);
    fitted.clear();
    for (std::size_t k = 0; k < border.size(); ++k)
      if (residual[k] <= keep) fitted.push_back(border[k]);
  }
  std::vector<Lab> expected(lab.size());
  long explained = 0;
  for (std::size_t i = 0; i < lab.size(); ++i) {
    const auto [u, v] = uv(static_cast<int>(i));
    expected[i] = field.at(u, v);
  }
  for (const int i : border) explained += distance(lab[i], expected[i]) < kExplained ? 1 : 0;
  if (explained < kPlainShare * static_cast<double>(border.size())) return std::nullopt;

  // The background: what a flood from the border reaches over pixels near the field, or over
  // gradual steps into shades of it.
  std::vector<std::uint8_t> near(lab.size()), shade(lab.size()), background(lab.size(), 0);
  for (std::size_t i = 0; i < lab.size(); ++i) {
    near[i] = distance(lab[i], expected[i]) < kExplained;
    shade[i] = !near[i] &&
               shade_of(small.at(static_cast<int>(i % n), static_cast<int>(i / n)), expected[i]);
  }
  std::vector<int> stack;
  for (const int i : border)
    if (near[i]) background[i] = 1, stack.push_back(i);
  while (!stack.empty()) {
    const int i = stack.back();
    stack.pop_back();
    const int x = i % n, y = i / n;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& [nx, ny] : next) {
      if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
      const int j = ny * n + nx;
      if (background[j]) continue;
      if (!near[j] && !(shade[j] && distance(lab[i], lab[j]) < kSoftStep)) continue;
      background[j] = 1;
      stack.push_back(j);
    }
  }

  // The largest region of the rest (8-connected) is the subject.
  std::vector<int> region(lab.size(), -1);
  int largest = -1;
  long largest_size = 0;
  for (int start = 0; start < n * n; ++start) {
    if (background[start] || region[start] >= 0) continue;
    long size = 0;
    region[start] = start;
    stack.push_back(start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++size;
      const int x = i % n, y = i / n;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= n || ny >= n) continue;
          const int j = ny * n + nx;
          if (background[j] || region[j] >= 0) continue;
          region[j] = start;
          stack.push_back(j);
        }
    }
    if (size > largest_size) largest_size = size, largest = start;
  }
  const double share = static_cast<double>(largest_size) / (static_cast<double>(n) * n);
  if (largest < 0 || share < kLeastSubject || share > kLargestSubject) return std::nullopt;

  // Back to the square's size: the working mask, smoothed, sampled bilinearly, its edge made
  // a pixel or two soft.
  std::vector<float> coarse(lab.size());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float sum = 0;
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = std::clamp(x + dx, 0, n - 1), ny = std::clamp(y + dy, 0, n - 1);
          sum += region[ny * n + nx] == largest ? 1.0f : 0.0f;
          ++count;
        }
      coarse[y * n + x] = sum / static_cast<float>(count);
    }
  std::vector<float> mask(static_cast<std::size_t>(side) * side);
  const double scale = static_cast<double>(n) / side;
  const double edge = std::max(0.15, 0.5 * scale);
  for (int y = 0; y < side; ++y) {
    const double sy = std::clamp((y + 0.5) * scale - 0.5, 0.0, n - 1.0);
    const int y0 = static_cast<int>(sy), y1 = std::min(n - 1, y0 + 1);
    for (int x = 0; x < side; ++x) {
      const double sx = std::clamp((x + 0.5) * scale - 0.5, 0.0, n - 1.0);
      const int x0 = static_cast<int>(sx), x1 = std::min(n - 1, x0 + 1);
      const double tx = sx - x0, ty = sy - y0;
      const double m = (coarse[y0 * n + x0] * (1 - tx) + coarse[y0 * n + x1] * tx) * (1 - ty) +
                       (coarse[y1 * n + x0] * (1 - tx) + coarse[y1 * n + x1] * tx) * ty;
      mask[static_cast<std::size_t>(y) * side + x] =
          static_cast<float>(std::clamp((m - 0.5) / edge + 0.5, 0.0, 1.0));
    }
  }
  return mask;
}

}  // namespace shardsight::maker
