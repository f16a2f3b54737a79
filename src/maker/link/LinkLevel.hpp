// A level in a link's own terms: points on the link's grid, triangles of point indices, and one
// sRGB colour a triangle.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace shardsight::maker {

inline constexpr int kLinkGridBits = 12;

struct LinkLevel {
  std::vector<std::array<int, 2>> points;
  std::vector<std::array<int, 3>> triangles;
  std::vector<std::array<std::uint8_t, 3>> colours;
};

// Twice the triangle's signed area in grid steps: exact, so flat means flat on every device.
inline long long grid_area(const std::array<int, 2>& a, const std::array<int, 2>& b,
                           const std::array<int, 2>& c) {
  return static_cast<long long>(b[0] - a[0]) * (c[1] - a[1]) -
         static_cast<long long>(b[1] - a[1]) * (c[0] - a[0]);
}

}  // namespace shardsight::maker
