// What every drawn widget shares: its rectangle, a colour, and whether the pointer can hit it.
//
// A widget draws in its object's UI rectangle. Switching the component off (set_enabled) stops
// both its drawing and its hits; its object stays as it is.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/scene/Component.hpp"

namespace shardsight::engine {

class RectTransform;

class Graphic : public Component, public Drawable {
 public:
  Color color{1.0f};
  // Whether the pointer finds this widget; a label on a button can leave the hits to the button.
  bool raycast_target = true;

  // A control's state response (a pressed button darkens), on top of `color`.
  Color state_tint() const { return state_tint_; }
  void set_state_tint(Color tint) { state_tint_ = tint; }

  // The colour the widget draws with: `color` times the state tint, its alpha faded by every
  // widget group above.
  Color drawn_color() const;

  // The rectangle on the widget's object; nullptr when the object has none.
  RectTransform* rect_transform() const;

 protected:
  // The rectangle to draw in; without one the widget draws nothing and says so once.
  const RectTransform* drawing_rect() const;

 private:
  Color state_tint_{1.0f};
  mutable RectTransform* rect_ = nullptr;
  mutable bool warned_ = false;
};

}  // namespace shardsight::engine
