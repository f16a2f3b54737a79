// The keyboard and gamepad way through the UI: a focus that moves between the buttons and
// presses them, one mechanism for every button of every screen.
//
// Tab and Shift+Tab go through the buttons in reading order, the arrows (a pad's d-pad and stick
// too) to the nearest button that way; Enter and Space (a pad's A) press the focused one. The
// back key (Escape, a pad's B) presses the way out of whatever is on top, a button marked
// `cancels`, and is then no one else's. A list's buttons are reached wherever they have
// scrolled to, and the list scrolls to show the one focused; Page Up and Page Down (the pad's
// shoulders), Home and End scroll it. What can be focused comes from where the buttons are
// (FocusTargets.hpp), so any layout is walked in its own order.
//
// The focus shows once a key has moved it, and hides when the pointer is used; the first key
// while it is hidden only shows it. A panel that opens over the focus takes it (its first button
// that is no way out) and hands it back when it closes.
#pragma once

#include "engine/platform/Keys.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/FocusTargets.hpp"

#include <functional>
#include <vector>

namespace shardsight::engine {

class Camera;
class Input;

class UiFocus : public Component {
 public:
  // While it answers yes, the arrows and the stick belong to the game (a level they turn), but
  // where a panel is open; the other keys still move the focus.
  std::function<bool()> steering;

  UiFocus();
  ~UiFocus() override;

  Button* focused() const { return focused_; }
  // The focused button while the focus shows and the button can be seen: what the ring rings.
  Button* ringed() const { return showing_ && seen_ ? focused_ : nullptr; }

  // Drops every focus's hold on a button that stops taking part.
  static void forget(const Component& control);

 protected:
  void on_update() override;
  // It moves only with keys and with what it rings, each of which wakes a frame of its own.
  float next_change() const override { return kNoChange; }

 private:
  // Brings the focus in line with the screen: lost when covered, taken by a panel, given back.
  void follow_screen(const Camera& camera);
  void press_way_out(Input& input, const Camera& camera);
  void take_keys(const Input& input, const Camera& camera);
  void move_to(const FocusTarget& target);
  // Where the focus goes when there is none: the first target in reading order that is no way
  // out, else the first.
  void focus_first(const std::vector<FocusTarget>& in_order);
  void scroll_list(Key key, const std::vector<FocusTarget>& targets);
  // After a page key: the focus moves to the first target its list shows whole, if it is not one.
  void follow_scroll(const Camera& camera);
  bool arrows_move_focus() const;

  Button* focused_ = nullptr;
  bool seen_ = false;
  bool showing_ = false;
  // Foci that panels covered, the latest last; each comes back when it can be reached again.
  std::vector<Button*> covered_;
  ScrollView* scrolled_ = nullptr;
};

}  // namespace shardsight::engine
