// Colour as the eye compares it: CIELAB, and the relative luminance that contrast ratios use.
#pragma once

#include <array>

namespace shardsight::maker {

// sRGB channels from 0 to 1 to CIELAB (D65): L* from 0 to 100, a* and b* about ±100.
std::array<double, 3> srgb_to_lab(const std::array<double, 3>& srgb);

// CIELAB back to sRGB channels, each clamped to 0 to 1.
std::array<double, 3> lab_to_srgb(const std::array<double, 3>& lab);

// WCAG's relative luminance of an sRGB colour, 0 to 1.
double relative_luminance(const std::array<double, 3>& srgb);

// WCAG's contrast ratio of two relative luminances, 1 to 21.
double contrast_ratio(double a, double b);

}  // namespace shardsight::maker
