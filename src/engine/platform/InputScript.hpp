// Scripted input for tests and QA runs: one pointer, key or file-drop event a line, by frame.
//
//   # comment; blank lines are fine
//   12 down 270 480     primary button pressed at window pixel (270, 480), origin top-left
//   13 move 300 480
//   14 up
//   40 key back
//   60 drop /tmp/my photo.png   a file dropped on the window
//
// Frames count from 1, the first frame of the run (as GameTime::frame() does), and never go
// back. A `#` starts a comment anywhere on a line. A drop's path is the rest of the line, spaces
// and all, without the blanks around it (so it cannot hold a `#`).
#pragma once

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
  enum class Action { Down, Move, Up, KeyBack, Drop };

  struct Event {
    std::uint64_t frame = 1;
    Action action = Action::Move;
    float x = 0.0f;  // window pixels, for Down and Move
    float y = 0.0f;
    std::string path;  // the file, for Drop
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
