// Picture comparison: SSIM (Wang et al. 2004, the usual constants), PSNR, CIELAB differences.
#include "bench/Fidelity.hpp"

#include "maker/Colour.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace shardsight::bench {
namespace {

using maker::Image;
using maker::Rgba;

// Undoes the premultiplication: red 0.3 at alpha 0.5 gives 0.6. The cap at 1 absorbs channels that
// exceed their alpha, and a fully transparent pixel becomes black instead of dividing by zero.
std::array<double, 3> straight(const Rgba& p) {
  if (p.a <= 0) return {0, 0, 0};
  return {std::min(1.0, p.r / static_cast<double>(p.a)),
          std::min(1.0, p.g / static_cast<double>(p.a)),
          std::min(1.0, p.b / static_cast<double>(p.a))};
}

// Gaussian blur of a plane, σ 1.5 over 11 taps, the edges clamped.
std::vector<double> blur(const std::vector<double>& in, int w, int h) {
  double taps[11], sum = 0;
  for (int i = 0; i < 11; ++i) sum += taps[i] = std::exp(-(i - 5) * (i - 5) / (2 * 1.5 * 1.5));
  // With weights that add up to 1, a flat plane keeps its value through the blur.
  for (double& t : taps) t /= sum;
  std::vector<double> across(in.size()), out(in.size());
  // The Gaussian separates into a pass along rows and one along columns: 22 products a pixel
  // instead of 121.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      // At x = 0 the taps 0 to 5 all read column 0, so the border pixel stands in for those beyond
      // it.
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

// One pass over the framed pixels gathers the sums for PSNR, colour error, saturation and
// contrast; SSIM follows from blurred planes of luma. `made` is read at the crop's coordinates, so
// it must cover the same size.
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
      const auto la = maker::srgb_to_lab(a), lb = maker::srgb_to_lab(b);
      delta += std::sqrt((la[0] - lb[0]) * (la[0] - lb[0]) + (la[1] - lb[1]) * (la[1] - lb[1]) +
                         (la[2] - lb[2]) * (la[2] - lb[2]));
      chroma_a += std::hypot(la[1], la[2]);
      chroma_b += std::hypot(lb[1], lb[2]);
      l_a += la[0], l_b += lb[0], l2_a += la[0] * la[0], l2_b += lb[0] * lb[0];
    }
  }
  Fidelity out;
  // An empty frame returns all zeros, before anything is divided by the count.
  if (count == 0) return out;
  const double mse = squared / (3.0 * count);
  // If every channel is off by 0.1, the mean square is 25.5² = 650.25 and the result 20 dB.
  // Identical pictures would give infinity, so 99 stands for them.
  out.psnr = mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99;
  out.delta_e = delta / count;
  // Above 1 the picture is more colourful than the crop. A crop with no chroma has nothing to
  // compare with and yields 1.
  out.saturation = chroma_a > 0 ? chroma_b / chroma_a : 1;
  // Mean of squares less square of the mean. Rounding can push this slightly below zero for a flat
  // crop, and the floor keeps the root from becoming NaN.
  const double sd_a = std::sqrt(std::max(0.0, l2_a / count - (l_a / count) * (l_a / count)));
  const double sd_b = std::sqrt(std::max(0.0, l2_b / count - (l_b / count) * (l_b / count)));
  out.contrast = sd_a > 0 ? sd_b / sd_a : 1;

  // Blurring the products as well as the planes gives each window's variance and covariance: the
  // mean of the product less the product of the means.
  std::vector<double> aa(n), bb(n), ab(n);
  for (std::size_t i = 0; i < n; ++i)
    aa[i] = ya[i] * ya[i], bb[i] = yb[i] * yb[i], ab[i] = ya[i] * yb[i];
  const auto ma = blur(ya, w, h), mb = blur(yb, w, h);
  const auto saa = blur(aa, w, h), sbb = blur(bb, w, h), sab = blur(ab, w, h);
  // These keep the quotient finite where both windows are black or flat.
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
