// The frame clock: scaled frame time, and a fixed frame time for deterministic runs.
#pragma once

#include <cstdint>
#include <optional>

namespace shardsight::engine {

class GameTime {
 public:
  // Starts the next frame after `real_seconds` of wall time (ignored when a fixed time is set).
  void advance(float real_seconds);

  // Scaled seconds since the previous frame.
  float delta() const { return delta_; }
  // Scaled seconds since the first frame.
  double time() const { return time_; }
  std::uint64_t frame() const { return frame_; }

  float time_scale() const { return time_scale_; }
  void set_time_scale(float scale) { time_scale_ = scale; }

  void set_fixed_delta(std::optional<float> seconds) { fixed_delta_ = seconds; }
  std::optional<float> fixed_delta() const { return fixed_delta_; }

 private:
  float delta_ = 0.0f;
  double time_ = 0.0;
  std::uint64_t frame_ = 0;
  float time_scale_ = 1.0f;
  std::optional<float> fixed_delta_;
};

}  // namespace shardsight::engine
