// Routes the pointer to the UI: presses and taps to buttons, drags and the wheel to scroll views.
//
// The pointer goes to the top-most widget under it (the last one drawn) whose rectangle holds
// it, and from there to the nearest button and the nearest scroll view on that object or above
// it. A press becomes a drag once the pointer has moved the drag threshold away from where it
// went down: the drag goes to the scroll view, measured from where the pointer went down, and the
// press is no longer a tap. A release over the pressed button without such a drag is a tap. A
// press on a scroll view that still slides faster than its catch speed stops it and presses no
// button.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/ui/PointerState.hpp"

namespace shardsight::engine {

class Button;
class Camera;
class Component;
class Scene;
class SceneObject;
class ScrollView;

class PointerRouter {
 public:
  PointerRouter();
  ~PointerRouter();
  PointerRouter(const PointerRouter&) = delete;
  PointerRouter& operator=(const PointerRouter&) = delete;

  // One frame of pointer input; `drag_threshold` in screen pixels.
  void route(const Scene& scene, const PointerState& pointer, const Camera& camera,
             float drag_threshold);

  // The top-most object under a screen point that takes the pointer: a live widget that is a
  // hit target, or a widget group that blocks input. nullptr over nothing.
  static SceneObject* hit(const Scene& scene, Vec2 screen_point, const Camera& camera);

  // What a press at a screen point would reach: the nearest button, or scroll view, on the
  // object hit or above it; nullptr when there is none.
  static Button* button_at(const Scene& scene, Vec2 screen_point, const Camera& camera);
  static ScrollView* scroll_view_at(const Scene& scene, Vec2 screen_point, const Camera& camera);

  // Drops every router's hold on a control that stops taking part.
  static void forget(const Component& control);

  Button* pressed() const { return pressed_; }
  ScrollView* drag_target() const { return drag_target_; }
  bool dragging() const { return dragging_; }

 private:
  void release();

  bool tracking_ = false;
  bool dragging_ = false;
  Vec2 press_position_{0.0f};
  Button* pressed_ = nullptr;
  ScrollView* drag_target_ = nullptr;
};

}  // namespace shardsight::engine
