// Plays an input script into the input state.
#include "engine/platform/ScriptPlayer.hpp"

#include "engine/platform/Input.hpp"

namespace shardsight::engine {
namespace {

// Replays scripted events as calls on the input state. feed() walks the events with a cursor that
// only moves forward, sending key and pad strokes through press() and dropped files to the
// callback.
void press(const InputScript::Event& event, Input& input) {
  const auto hold = [&](bool down) {
    if (event.action == InputScript::Action::PadPress) {
      input.pad_button(event.button, down);
    } else if (down) {
      input.key_down(event.key);
    } else {
      input.key_up(event.key);
    }
  };
  // Two separate tests, so a stroke that is neither Release nor Hold goes down and up within one
  // call.
  if (event.stroke != InputScript::Stroke::Release) hold(true);
  if (event.stroke != InputScript::Stroke::Hold) hold(false);
}

}  // namespace

void ScriptPlayer::feed(std::uint64_t frame, Input& input) {
  const auto& events = script_.events();
  // Stops at the first event of a later frame, so events must lie in ascending frame order. With
  // events at frames 3 and 5, feed(4) plays only the first.
  for (; next_ < events.size() && events[next_].frame <= frame; ++next_) {
    const InputScript::Event& event = events[next_];
    switch (event.action) {
      case InputScript::Action::Down:
        input.mouse_move(event.x, event.y);
        input.mouse_button(true);
        break;
      case InputScript::Action::Move:
        input.mouse_move(event.x, event.y);
        break;
      case InputScript::Action::Up:
        input.mouse_button(false);
        break;
      case InputScript::Action::KeyPress:
      case InputScript::Action::PadPress:
        press(event, input);
        break;
      case InputScript::Action::Stick:
        input.set_stick({event.x, event.y});
        break;
      case InputScript::Action::Drop:
        if (on_file_dropped_) on_file_dropped_(event.path);
        break;
    }
  }
}

}  // namespace shardsight::engine
