// A short animation of a widget's scale and alpha.
#include "engine/ui/AnimationClip.hpp"

#include <algorithm>

namespace shardsight::engine {

// Works out how long a clip lasts and what value a channel has at a given moment, and builds two
// ready-made clips. Both calculations rely on keys in ascending time order, since the length is
// read from the last key of each channel.
float AnimationClip::length() const {
  float end = 0.0f;
  if (!scale.empty()) end = std::max(end, scale.back().time);
  if (!alpha.empty()) end = std::max(end, alpha.back().time);
  return end;
}

float AnimationClip::sample(const std::vector<Key>& keys, float time) {
  if (keys.empty()) return 1.0f;
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    // Passing over equal times too keeps the divisor below above zero, even when two keys share a
    // time.
    if (time >= b.time) continue;
    const float u = (time - a.time) / (b.time - a.time);
    // Smoothstep easing: a quarter of the way from 1 to 0.9, the weight is 0.156 and the value
    // about 0.984.
    return a.value + (b.value - a.value) * (u * u * (3.0f - 2.0f * u));
  }
  return keys.back().value;
}

AnimationClip AnimationClip::pressed() {
  return {.scale = {{0.0f, 1.0f}, {0.1f, 0.9f}, {0.2f, 1.0f}}, .alpha = {}};
}

AnimationClip AnimationClip::result() {
  return {.scale = {{0.0f, 0.0f}, {0.25f, 1.2f}, {0.4f, 1.0f}},
          .alpha = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.4f, 1.0f}}};
}

}  // namespace shardsight::engine
