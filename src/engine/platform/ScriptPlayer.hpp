// Plays an input script into the input state, frame by frame, as the primary mouse button.
#pragma once

#include "engine/platform/InputScript.hpp"

#include <cstddef>
#include <cstdint>

namespace shardsight::engine {

class Input;

class ScriptPlayer {
 public:
  explicit ScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // Call at the start of frame `frame`, after Input::begin_frame(): feeds, in script order, every
  // event of this frame and of earlier frames not fed yet (so a loop that skipped a frame loses
  // nothing).
  void feed(std::uint64_t frame, Input& input);

  bool finished() const { return next_ >= script_.events().size(); }

 private:
  InputScript script_;
  std::size_t next_ = 0;
};

}  // namespace shardsight::engine
