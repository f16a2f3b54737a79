// Picture comparison: SSIM (Wang et al. 2004, the usual constants), PSNR, CIELAB differences.
#include "bench/Fidelity.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace shardsight::bench {
namespace {

using maker::Image;
using maker::Rgba;

std::array<double, 3> straight(const Rgba& p) {
  if (p.a <= 0) return {0, 0, 0};
  return {std::min(1.0, p.r / static_cast<double>(p.a)),
          std::min(1.0, p.g / static_cast<double>(p.a)),
          std::min(1.0, p.b / static_cast<double>(p.a))};
}

// sRGB (0 to 1) to CIELAB under D65.
std::array<double, 3> lab(const std::array<double, 3>& srgb) {
  double l[3];
  for (int c = 0; c < 3; ++c) l[c] = maker::srgb_to_linear(static_cast<float>(srgb[c]));
  const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
  const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
  auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Gaussian blur of a plane, σ 1.5 over 11 taps, the edges clamped.
std::vector<double> blur(const std::vector<double>& in, int w, int h) {
  double taps[11], sum = 0;
  for (int i = 0; i < 11; ++i) sum += taps[i] = std::exp(-(i - 5) * (i - 5) / (2 * 1.5 * 1.5));
  for (double& t : taps) t /= sum;
  std::vector<double> across(in.size()), out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      for (int i = 0; i < 11; ++i) v += taps[i] * in[y * w + std::clamp(x + i - 5, 0, w - 1)];
      across[y * w + x] = v;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      for (int i = 0; i < 11; ++i) v += taps[i] * across[std::clamp(y + i - 5, 0, h - 1) * w + x];
      out[y * w + x] = v;
    }
  return out;
}

}  // namespace

Fidelity compare(const Image& crop, const Image& made) {
  const int w = crop.width(), h = crop.height();
  const std::size_t n = static_cast<std::size_t>(w) * h;
  std::vector<bool> inside(n);
  // Outside the frame both pictures are the same grey, so that windows across the frame's edge
  // compare only what lies inside.
  std::vector<double> ya(n, 127.5), yb(n, 127.5);
  double squared = 0, delta = 0;
  double chroma_a = 0, chroma_b = 0, l_a = 0, l_b = 0, l2_a = 0, l2_b = 0;
  long count = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * w + x;
      if (crop.at(x, y).a < 0.5f) continue;
      inside[i] = true;
      ++count;
      const auto a = straight(crop.at(x, y)), b = straight(made.at(x, y));
      for (int c = 0; c < 3; ++c) squared += (a[c] - b[c]) * (a[c] - b[c]) * 255 * 255;
      ya[i] = 255 * (0.299 * a[0] + 0.587 * a[1] + 0.114 * a[2]);
      yb[i] = 255 * (0.299 * b[0] + 0.587 * b[1] + 0.114 * b[2]);
      const auto la = lab(a), lb = lab(b);
      delta += std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                         (la[2] - lb[2]) * (la[2] - lb[2]));
      chroma_a += std::hypot(la[1], la[2]);
      chroma_b += std::hypot(lb[1], lb[2]);
      l_a += la[0], l_b += lb[0], l2_a += la[0] * la[0], l2_b += lb[0] * lb[0];
    }
  }
  Fidelity out;
  if (count == 0) return out;
  const double mse = squared / (3.0 * count);
  out.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
  out.delta_e = delta / count;
  out.saturation = chroma_a > 0 ? chroma_b / chroma_a : 1;
  const double sd_a = std::sqrt(std::max(0.0, l2_a / count - (l_a / count) * (l_a / count)));
  const double sd_b = std::sqrt(std::max(0.0, l2_b / count - (l_b / count) * (l_b / count)));
  out.contrast = sd_a > 0 ? sd_b / sd_a : 1;

  std::vector<double> aa(n), bb(n), ab(n);
  for (std::size_t i = 0; i < n; ++i)
    aa[i] = ya[i] * ya[i], bb[i] = yb[i] * yb[i], ab[i] = ya[i] * yb[i];
  const auto ma = blur(ya, w, h), mb = blur(yb, w, h);
  const auto saa = blur(aa, w, h), sbb = blur(bb, w, h), sab = blur(ab, w, h);
  const double c1 = (0.01 * 255) * (0.01 * 255), c2 = (0.03 * 255) * (0.03 * 255);
  double ssim = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (!inside[i]) continue;
    const double va = saa[i] - ma[i] * ma[i], vb = sbb[i] - mb[i] * mb[i];
    const double cov = sab[i] - ma[i] * mb[i];
    ssim += ((2 * ma[i] * mb[i] + c1) * (2 * cov + c2)) /
            ((ma[i] * ma[i] + mb[i] * mb[i] + c1) * (va + vb + c2));
  }
  out.ssim = ssim / count;
  return out;
}

}  // namespace shardsight::bench
