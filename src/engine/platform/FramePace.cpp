// When a frame loop runs its next frame.
#include "engine/platform/FramePace.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::engine {
namespace {

// The longest frame that a stall may count for.
constexpr double kLongestFrame = 0.1;

}  // namespace

FramePace::Next FramePace::after_frame(bool drew, float next_change, float time_scale) {
  planned_ = 0.0;
  if (!rests_ || drew || next_change <= 0.0f) return {};
  // A stopped clock reaches no change, however near.
  if (std::isinf(next_change) || time_scale <= 0.0f) return {Wait::Outside};
  planned_ = static_cast<double>(next_change) / static_cast<double>(time_scale);
  return {Wait::Seconds, planned_};
}

float FramePace::frame_seconds(double elapsed) const {
  const double longest = std::max(kLongestFrame, planned_ + kLongestFrame);
  return static_cast<float>(std::clamp(elapsed, 0.0, longest));
}

}  // namespace shardsight::engine
