// One frame of the pointer (a finger or the mouse) as the UI sees it.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::engine {

class Input;

struct PointerState {
  Vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
  bool down = false;    // pressed during this frame
  bool held = false;    // pressed now
  bool up = false;      // released during this frame
  float wheel = 0.0f;   // wheel notches this frame, positive away from the user

  // This frame of the platform's input: its pointer, or the mouse while nothing is pressed.
  static PointerState from(const Input& input);
};

}  // namespace shardsight::engine
