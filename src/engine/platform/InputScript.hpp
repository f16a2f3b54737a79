// Scripted input for tests and QA runs: one pointer, key, gamepad or file-drop event a line, by
// frame.
//
//   # comment; blank lines are fine
//   12 down 270 480     primary button pressed at window pixel (270, 480), origin top-left
//   13 move 300 480
//   14 up
//   40 key back         a key pressed and let go within the frame (names: Keys.hpp)
//   41 key left down    a key held from this frame...
//   90 key left up      ...to this one
//   95 pad a            a gamepad button (SDL's names), tapped, or held with down and up
//   96 stick 1 0        the left stick, x to the right and y up, each from -1 to 1, until moved
//   60 drop /tmp/my photo.png   a file dropped on the window
//
// Frames count from 1, the first frame of the run (as GameTime::frame() does), and never go
// back. A `#` starts a comment anywhere on a line. A drop's path is the rest of the line, spaces
// and all, without the blanks around it (so it cannot hold a `#`).
#pragma once

#include "engine/platform/Keys.hpp"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {

// A script that cannot be read; the message names the file and the line.
class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputScript {
 public:
  enum class Action { Down, Move, Up, KeyPress, PadPress, Stick, Drop };
  // What a key or pad line does to its key or button.
  enum class Stroke { Tap, Hold, Release };

  struct Event {
    std::uint64_t frame = 1;
    Action action = Action::Move;
    float x = 0.0f;  // window pixels, for Down and Move; the stick's axes, for Stick
    float y = 0.0f;
    std::string path;                 // the file, for Drop
    Key key = Key::Back;              // for KeyPress
    PadButton button = PadButton::A;  // for PadPress
    Stroke stroke = Stroke::Tap;      // for KeyPress and PadPress
  };

  InputScript() = default;
  explicit InputScript(std::vector<Event> events) : events_(std::move(events)) {}

  // Throws InputScriptError "<name>:<line>: <problem>" at the first malformed line.
  static InputScript parse(std::string_view text, std::string_view name);
  // Throws InputScriptError when the file cannot be read or is malformed.
  static InputScript load(const std::string& path);

  const std::vector<Event>& events() const { return events_; }

 private:
  std::vector<Event> events_;
};

}  // namespace shardsight::engine
