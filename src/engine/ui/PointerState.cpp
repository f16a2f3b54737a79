// One frame of the pointer as the UI sees it.
#include "engine/ui/PointerState.hpp"

#include "engine/platform/Input.hpp"

namespace shardsight::engine {

PointerState PointerState::from(const Input& input) {
  PointerState state{
      .position = input.pointer_position(),
      .down = input.pointer_down_this_frame(),
      .held = input.pointer_held(),
      .up = input.pointer_up_this_frame(),
      .wheel = input.wheel_delta(),
  };
  // A pointer at rest is the mouse hovering, which is where the wheel scrolls.
  if (!state.down && !state.held && !state.up) state.position = input.mouse_position();
  return state;
}

}  // namespace shardsight::engine
