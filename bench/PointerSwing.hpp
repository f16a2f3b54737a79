// A held pointer swinging about a point of the screen, one step a frame: it keeps a level turning
// to and fro without ever carrying it far.
#pragma once

#include "engine/platform/Input.hpp"

namespace shardsight::bench {

struct PointerSwing {
  int frame = 0;
  // Window pixels per frame, and frames each way.
  float step = 3.0f;
  int stride = 20;
  float x = 270.0f;
  float y = 600.0f;
  bool vertical = false;

  // Feeds this frame's pointer; the press comes with the first frame.
  void operator()() {
    engine::Input& in = engine::input();
    const int phase = frame % (2 * stride);
    const int offset = phase < stride ? phase : 2 * stride - phase;
    const float swing = static_cast<float>(offset) * step;
    in.mouse_move(vertical ? x : x + swing, vertical ? y + swing : y);
    if (frame == 0) in.mouse_button(true);
    ++frame;
  }
  // Lets go, in the frame that follows.
  static void release() { engine::input().mouse_button(false); }
};

}  // namespace shardsight::bench
