// The input state the game reads each frame: mouse, touches, back key, wheel and pointer edges.
//
// The platform feeds it before each frame, in window pixels with the origin at the top-left (the
// SDL event pump and the input script both do); the game reads it in game pixels with the origin
// at the bottom-left and y up. Feeding is platform-neutral so that every source of input drives
// the game through the same path.
//
// "The pointer" is what a one-finger game and the UI follow: the primary mouse button while it is
// held, else the first tracked touch. Its down and up edges are changes of "held" (button held or
// any touch present) seen since begin_frame(), so a press and release inside one frame still show
// as both edges.
#pragma once

#include "engine/math/Types.hpp"

#include <cstdint>
#include <vector>

namespace shardsight::engine {

// Window pixels (origin top-left, y down) to game pixels (origin bottom-left, y up). Positions are
// points on a continuous plane: the window's top edge (y = 0) becomes y = height.
Vec2 window_to_game(Vec2 window, float window_height);

struct Touch {
  std::int64_t id = 0;
  Vec2 position{};  // game pixels
};

class Input {
 public:
  // Fed by the platform; positions in window pixels, origin top-left.

  // The drawable size in pixels; the height flips positions into game pixels.
  void set_window_size(int width, int height);
  int window_width() const { return window_width_; }
  int window_height() const { return window_height_; }

  // Starts a frame: forgets this-frame edges, the back key and the wheel of the previous one.
  void begin_frame();
  void mouse_move(float x, float y);
  // The primary button only.
  void mouse_button(bool down);
  void touch_down(std::int64_t id, float x, float y);
  void touch_move(std::int64_t id, float x, float y);
  void touch_up(std::int64_t id);
  // Escape on a desktop, the back key on a phone.
  void key_back();
  // Positive when the wheel turns away from the user; several turns in a frame add up.
  void wheel(float dy);

  // Read by the game; positions in game pixels, origin bottom-left.

  bool mouse_button_held() const { return mouse_held_; }
  Vec2 mouse_position() const { return mouse_position_; }

  // Tracked touches in the order their fingers went down; index 0 is the first.
  int touch_count() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int index) const;

  // Off: at most one touch is tracked, the first finger down; fingers that go down while it is
  // tracked are ignored for as long as they stay down. Switching off keeps only the first touch.
  bool multi_touch_enabled() const { return multi_touch_; }
  void set_multi_touch_enabled(bool enabled);

  // The back key went down since begin_frame().
  bool back_pressed_this_frame() const { return back_pressed_; }
  float wheel_delta() const { return wheel_delta_; }

  bool pointer_held() const { return mouse_held_ || !touches_.empty(); }
  // Where the pointer is, or where it was last seen held.
  Vec2 pointer_position() const { return pointer_position_; }
  bool pointer_down_this_frame() const { return pointer_went_down_; }
  bool pointer_up_this_frame() const { return pointer_went_up_; }

 private:
  Vec2 to_game(float x, float y) const;
  Touch* find_touch(std::int64_t id);
  bool ignored(std::int64_t id) const;
  // Records the pointer's edges and position after any change; `was_held` is from before it.
  void pointer_changed(bool was_held);

  int window_width_ = 540;
  int window_height_ = 960;
  bool mouse_held_ = false;
  Vec2 mouse_position_{};
  std::vector<Touch> touches_;
  std::vector<std::int64_t> ignored_touches_;
  bool multi_touch_ = true;
  bool back_pressed_ = false;
  float wheel_delta_ = 0.0f;
  Vec2 pointer_position_{};
  bool pointer_went_down_ = false;
  bool pointer_went_up_ = false;
};

// The input of the installed platform (Platform.hpp), fed by its window back end and read by
// components.
Input& input();

}  // namespace shardsight::engine
