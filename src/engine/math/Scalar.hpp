// Scalar helpers the animations share.
#pragma once

#include <algorithm>
#include <cmath>

namespace shardsight::engine {

// a + (b - a) * (3u² - 2u³) with u = t clamped to [0, 1].
inline float smoothstep(float a, float b, float t) {
  const float u = std::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * (u * u * (3.0f - 2.0f * u));
}

// The shortest signed turn from `current` to `target`, in (-180, 180] degrees.
inline float delta_angle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d > 180.0f) d -= 360.0f;
  return d;
}

inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace shardsight::engine
