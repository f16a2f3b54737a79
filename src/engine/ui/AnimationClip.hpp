// A short animation of a widget's scale and alpha: keys over time, eased between them.
#pragma once

#include <vector>

namespace shardsight::engine {

struct AnimationClip {
  struct Key {
    float time;  // seconds from the start
    float value;
  };

  // Scale is a factor on the object's own scale; alpha is its widget group's alpha. A channel
  // without keys is left alone.
  std::vector<Key> scale;
  std::vector<Key> alpha;

  // The time of the last key of either channel.
  float length() const;

  // The channel's value at `time`: smooth between neighbouring keys, held before the first and
  // after the last.
  static float sample(const std::vector<Key>& keys, float time);

  // A quick punch of a pressed button: scale 1, 0.9, 1 over 0.2 s.
  static AnimationClip pressed();
  // A star popping in: scale 0, 1.2, 1 and alpha 0 to 1 over 0.4 s.
  static AnimationClip result();
};

}  // namespace shardsight::engine
