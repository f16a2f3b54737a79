// A tappable control: a tap runs its handler and raises its event; it darkens while pressed.
//
// The pointer router decides what a tap is: pressed and released over the button without a drag
// past the event system's threshold in between.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"

#include <functional>

namespace shardsight::engine {

class Graphic;

class Button : public Component {
 public:
  std::function<void()> on_click;
  Event clicked;
  // Multiplies the target's colour while the pointer holds the button down over it.
  Color pressed_tint{0.75f, 0.75f, 0.75f, 1.0f};
  // The widget that shows the press; the graphic on the button's own object when left empty.
  Graphic* target = nullptr;
  // The way out of the panel it is on: the back key presses it while it can be pressed.
  bool cancels = false;

  // What a tap does: `on_click`, then `clicked`. An exception from either is logged.
  void click();

  bool pressed() const { return pressed_; }
  void set_pressed(bool pressed);

 protected:
  void on_create() override;
  void on_disable() override;

 private:
  bool pressed_ = false;
};

}  // namespace shardsight::engine
