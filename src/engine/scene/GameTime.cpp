// The frame clock.
#include "engine/scene/GameTime.hpp"

namespace shardsight::engine {

void GameTime::advance(float real_seconds) {
  delta_ = fixed_delta_.value_or(real_seconds) * time_scale_;
  time_ += delta_;
  ++frame_;
}

}  // namespace shardsight::engine
