// CIELAB and WCAG luminance from sRGB.
#include "maker/Colour.hpp"

#include "maker/Image.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {

std::array<double, 3> srgb_to_lab(const std::array<double, 3>& srgb) {
  // White gives x, y and z all close to 1, since each divisor is about the sum of its row's
  // weights, so a* and b* come out near 0 and L* near 100.
  double l[3];
  for (int c = 0; c < 3; ++c) l[c] = srgb_to_linear(static_cast<float>(srgb[c]));
  const double x = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
  const double y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
  const double z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
  auto f = [](double t) {
    // Both branches give 6/29 at the joint, so the curve has no step; t = 0 gives 16/116, which
    // makes L* exactly 0.
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

std::array<double, 3> lab_to_srgb(const std::array<double, 3>& lab) {
  const double fy = (lab[0] + 16) / 116, fx = fy + lab[1] / 500, fz = fy - lab[2] / 200;
  auto f = [](double t) { return t > 6.0 / 29 ? t * t * t : (116 * t - 16) * 27 / 24389; };
  const double x = f(fx) * 0.95047, y = f(fy), z = f(fz) * 1.08883;
  const double l[3] = {3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                       0.0557 * x - 0.2040 * y + 1.0570 * z};
  std::array<double, 3> out;
  // A lab colour may lie outside what sRGB can show; its linear channels are cut off one by one,
  // so converting back need not return the same lab.
  for (int c = 0; c < 3; ++c)
    out[c] = linear_to_srgb(static_cast<float>(std::clamp(l[c], 0.0, 1.0)));
  return out;
}

double relative_luminance(const std::array<double, 3>& srgb) {
  return 0.2126 * srgb_to_linear(static_cast<float>(srgb[0])) +
         0.7152 * srgb_to_linear(static_cast<float>(srgb[1])) +
         0.0722 * srgb_to_linear(static_cast<float>(srgb[2]));
}

double contrast_ratio(double a, double b) {
  // The order of a and b does not matter, and 0.05 keeps black from dividing by zero: white on
  // black is 1.05 / 0.05 = 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace shardsight::maker
