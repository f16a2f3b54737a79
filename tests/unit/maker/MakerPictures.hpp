// Pictures the maker's tests make levels of: small photos with the features that matter.
#pragma once

#include "maker/Image.hpp"

#include <cmath>
#include <functional>

namespace shardsight::maker::test {

inline Image painted(int w, int h, const std::function<Rgba(double u, double v)>& colour) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.at(x, y) = colour((x + 0.5) / w, (y + 0.5) / h);
  return image;
}

// A photo of a room: a warm wall with light falling off, a dark door frame, a blue picture on
// the wall with a thin white mat, a round lamp; fine grain on all.
inline Image room_photo(int side, float light = 1.0f) {
  return painted(side, side, [&](double u, double v) {
    const float grain = static_cast<float>(std::sin(u * 917.0 + v * 613.0) * 0.015);
    float r = 0.82f - 0.3f * static_cast<float>(v), g = 0.68f - 0.25f * static_cast<float>(v),
          b = 0.5f - 0.15f * static_cast<float>(u);
    if (u > 0.72 && u < 0.8) r = 0.25f, g = 0.15f, b = 0.1f;  // the door frame
    if (u > 0.15 && u < 0.5 && v > 0.2 && v < 0.55) {
      const bool mat = u < 0.17 || u > 0.48 || v < 0.22 || v > 0.53;
      r = mat ? 0.95f : 0.15f, g = mat ? 0.95f : 0.3f, b = mat ? 0.95f : 0.75f;
    }
    if (std::hypot(u - 0.35, v - 0.8) < 0.08) r = 0.98f, g = 0.9f, b = 0.4f;  // the lamp
    return Rgba{(r + grain) * light, (g + grain) * light, (b + grain) * light, 1};
  });
}

}  // namespace shardsight::maker::test
