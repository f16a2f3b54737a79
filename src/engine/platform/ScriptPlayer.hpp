// Plays an input script into the input state, frame by frame: the pointer as the primary mouse
// button, keys and pad buttons as the keyboard and a gamepad feed them, and its dropped files to
// the run as the window's drop event does.
#pragma once

#include "engine/platform/InputScript.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace shardsight::engine {

class Input;

class ScriptPlayer {
 public:
  using FileDropped = std::function<void(const std::string& path)>;

  // Without `on_file_dropped` a dropped file goes nowhere, as on a window that takes no drops.
  explicit ScriptPlayer(InputScript script, FileDropped on_file_dropped = {})
      : script_(std::move(script)), on_file_dropped_(std::move(on_file_dropped)) {}

  // Call at the start of frame `frame`, after Input::begin_frame(): feeds, in script order, every
  // event of this frame and of earlier frames not fed yet (so a loop that skipped a frame loses
  // nothing).
  void feed(std::uint64_t frame, Input& input);

  bool finished() const { return next_ >= script_.events().size(); }

 private:
  InputScript script_;
  FileDropped on_file_dropped_;
  std::size_t next_ = 0;
};

}  // namespace shardsight::engine
