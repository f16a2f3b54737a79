// The input state the game reads each frame: mouse, touches, keys, the stick, wheel and pointer
// edges.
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
//
// Keys are what the game does with them (Keys.hpp): a gamepad feeds its buttons as keys and its
// left stick as a direction, so a key and a pad button are one thing to the game.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/platform/Keys.hpp"

#include <array>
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
  // `repeat`: the system's auto-repeat of a key held down, which presses it again. Several
  // sources may hold one key (an arrow and its WASD letter): it is held until each lets go.
  void key_down(Key key, bool repeat = false);
  void key_up(Key key);
  // Down and up within the frame, as a phone's back key or a script's tap.
  void key_tap(Key key);
  void key_back() { key_tap(Key::Back); }
  void pad_button(PadButton button, bool down);
  // The left stick, each axis from -1 to 1, x to the right and y up. Pushed most of the way in a
  // direction, it presses that direction's key once, so that it also steps through the menu.
  void set_stick(Vec2 stick);
  // Nothing stays held: the window lost the keyboard, or the pad went away.
  void release_keys();
  // A press that one reader has handled; nobody else sees it this frame.
  void consume(Key key);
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

  bool key_held(Key key) const { return held_[index(key)] > 0; }
  // Went down, or repeated, since begin_frame().
  bool key_pressed(Key key) const { return pressed_[index(key)]; }
  bool back_pressed_this_frame() const { return key_pressed(Key::Back); }
  Vec2 stick() const { return stick_; }
  // Where the held directions and the stick steer, x to the right and y up, each from -1 to 1.
  // A direction tapped within the frame steers for that frame; the stick's middle is dead.
  Vec2 steering() const;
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
  static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
  // Held, or down at some time this frame.
  bool steers(Key key) const { return key_held(key) || went_down_[index(key)]; }

  int window_width_ = 540;
  int window_height_ = 960;
  bool mouse_held_ = false;
  Vec2 mouse_position_{};
  std::vector<Touch> touches_;
  std::vector<std::int64_t> ignored_touches_;
  bool multi_touch_ = true;
  std::array<std::uint8_t, kKeyCount> held_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> went_down_{};
  Vec2 stick_{0.0f};
  // Per direction: the stick came back near the middle since it last pressed that direction.
  std::array<bool, 4> stick_armed_{true, true, true, true};
  float wheel_delta_ = 0.0f;
  Vec2 pointer_position_{};
  bool pointer_went_down_ = false;
  bool pointer_went_up_ = false;
};

// The input of the installed platform (Platform.hpp), fed by its window back end and read by
// components.
Input& input();

}  // namespace shardsight::engine
