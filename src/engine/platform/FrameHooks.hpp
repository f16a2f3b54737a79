// What a platform's frame loop (SdlRunner, WebRunner) calls besides the scene's frame.
#pragma once

#include <cstdint>
#include <functional>

namespace shardsight::engine {

struct FrameHooks {
  // At the start of each frame, after the platform's events, before the scene's frame.
  std::function<void(std::uint64_t frame)> before_frame = {};
  // When the game goes to the background (minimised, hidden, left) and when it ends.
  std::function<void()> on_background = {};
};

}  // namespace shardsight::engine
