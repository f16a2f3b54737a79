// Sobel edges on straight colour.
#include "maker/Edges.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {

// Divides colour by alpha, then takes the horizontal and vertical Sobel differences of each
// channel and joins all three into one strength. `tap` must be at least 1, because the tap loops
// advance by it.
std::vector<float> colour_edges(const Image& image, int tap, float opaque_level) {
  const int w = image.width(), h = image.height(), d = tap;
  std::vector<float> edges(static_cast<size_t>(w) * h, 0.0f);
  auto straight = [&](int x, int y, int c) {
    const Rgba& p = image.at(x, y);
    if (p.a <= 0) return 0.0f;
    // Without this division, a change in alpha alone would look like a change of colour.
    return (c == 0 ? p.r : c == 1 ? p.g : p.b) / p.a;
  };
  for (int y = d; y < h - d; ++y) {
    for (int x = d; x < w - d; ++x) {
      float fade = 1.0f;
      for (int j = -d; j <= d; j += d)
        for (int i = -d; i <= d; i += d) fade = std::min(fade, image.at(x + i, y + j).a);
      if (fade < opaque_level) continue;
      float sum = 0;
      for (int c = 0; c < 3; ++c) {
        const float gx =
            (straight(x + d, y - d, c) + 2 * straight(x + d, y, c) + straight(x + d, y + d, c)) -
            (straight(x - d, y - d, c) + 2 * straight(x - d, y, c) + straight(x - d, y + d, c));
        const float gy =
            (straight(x - d, y + d, c) + 2 * straight(x, y + d, c) + straight(x + d, y + d, c)) -
            (straight(x - d, y - d, c) + 2 * straight(x, y - d, c) + straight(x + d, y - d, c));
        // The kernel's weights add up to 4 a side, hence 4² = 16: a vertical step from black to
        // white gives gx = 4, so 1 a channel and √3 ≈ 1.73 in all.
        sum += (gx * gx + gy * gy) / 16.0f;
      }
      edges[static_cast<size_t>(y) * w + x] = std::sqrt(sum) * fade;
    }
  }
  return edges;
}

}  // namespace shardsight::maker
