// Routes the pointer to the UI.
#include "engine/ui/PointerRouter.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <algorithm>
#include <vector>

namespace shardsight::engine {
namespace {

// Turns each frame's pointer state into presses, taps, drags and wheel scrolls. hit() walks the
// scene in drawing order and keeps the last object that takes the pointer, and nearest() climbs
// from there to a live control. route() carries a gesture across frames from press to release. It
// holds plain pointers to controls meanwhile, so a control going away must be passed to forget(),
// which reaches every router through the list kept here.
std::vector<PointerRouter*>& routers() {
  static std::vector<PointerRouter*> live;
  return live;
}

bool takes_pointer(const Component& c, Vec2 point, const Camera& camera) {
  if (!c.live()) return false;
  if (const auto* graphic = dynamic_cast<const Graphic*>(&c)) {
    const RectTransform* rect = graphic->rect_transform();
    return graphic->raycast_target && rect && rect->contains_screen_point(point, camera);
  }
  // A blocking group takes the pointer over its whole rectangle, so the bare areas of a panel also
  // stop what lies beneath.
  if (const auto* group = dynamic_cast<const WidgetGroup*>(&c)) {
    const auto* rect = c.scene_object().get_component<RectTransform>();
    return group->blocks_input && rect && rect->contains_screen_point(point, camera);
  }
  return false;
}

// Walks in drawing order, so the last object found is the one drawn on top.
void hit_ui(const SceneObject& object, Vec2 point, const Camera& camera, SceneObject*& top) {
  if (!object.active_self()) return;
  for (std::size_t i = 0; i < object.component_count(); ++i) {
    if (takes_pointer(object.component(i), point, camera)) top = const_cast<SceneObject*>(&object);
  }
  for (std::size_t i = 0; i < object.child_count(); ++i)
    hit_ui(object.child(i), point, camera, top);
}

// Looks for the outermost live canvas on each branch and leaves everything below it to hit_ui().
// `top` is carried through all the roots, so a later one wins over an earlier one.
void hit_world(const SceneObject& object, Vec2 point, const Camera& camera, SceneObject*& top) {
  if (!object.active_self()) return;
  if (const auto* canvas = object.get_component<Canvas>(); canvas && canvas->live()) {
    hit_ui(object, point, camera, top);
    return;
  }
  for (std::size_t i = 0; i < object.child_count(); ++i) {
    hit_world(object.child(i), point, camera, top);
  }
}

// Controls that are not live are passed over and the climb goes on to the parents. A null object,
// from a hit on nothing, gives nullptr.
template <class T>
T* nearest(SceneObject* object) {
  for (SceneObject* o = object; o; o = o->parent()) {
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      auto* found = dynamic_cast<T*>(&o->component(i));
      if (found && found->live()) return found;
    }
  }
  return nullptr;
}

}  // namespace

PointerRouter::PointerRouter() {
  routers().push_back(this);
}

PointerRouter::~PointerRouter() {
  std::erase(routers(), this);
}

SceneObject* PointerRouter::hit(const Scene& scene, Vec2 screen_point, const Camera& camera) {
  SceneObject* top = nullptr;
  for (std::size_t i = 0; i < scene.root_count(); ++i) {
    hit_world(scene.root(i), screen_point, camera, top);
  }
  return top;
}

Button* PointerRouter::button_at(const Scene& scene, Vec2 screen_point, const Camera& camera) {
  return nearest<Button>(hit(scene, screen_point, camera));
}

ScrollView* PointerRouter::scroll_view_at(const Scene& scene, Vec2 screen_point,
                                          const Camera& camera) {
  return nearest<ScrollView>(hit(scene, screen_point, camera));
}

void PointerRouter::forget(const Component& control) {
  // Only the pointers are dropped; the control is not called. The gesture itself goes on without a
  // target, so its release clicks nothing.
  for (PointerRouter* router : routers()) {
    if (router->pressed_ == &control) router->pressed_ = nullptr;
    if (router->drag_target_ == &control) router->drag_target_ = nullptr;
  }
}

void PointerRouter::release() {
  if (pressed_) pressed_->set_pressed(false);
  // end_drag() is called only when a drag has begun, as a press alone already sets the target.
  if (dragging_ && drag_target_) drag_target_->end_drag();
  tracking_ = false;
  dragging_ = false;
  pressed_ = nullptr;
  drag_target_ = nullptr;
}

void PointerRouter::route(const Scene& scene, const PointerState& pointer, const Camera& camera,
                          float drag_threshold) {
  const Vec2 at = pointer.position;
  if (pointer.down) {
    // Ends a gesture still open from before, so its button does not stay pressed.
    release();
    SceneObject* target = hit(scene, at, camera);
    tracking_ = true;
    press_position_ = at;
    drag_target_ = nearest<ScrollView>(target);
    // As on phones: a finger on a list still sliding after a flick stops it, and presses nothing.
    const bool caught = drag_target_ && drag_target_->catch_movement();
    // The caught list stays the drag target, so the same finger can go on to drag it.
    pressed_ = caught ? nullptr : nearest<Button>(target);
    if (pressed_) pressed_->set_pressed(true);
  }
  // The frame of the release counts too, so a last movement can still turn the press into a drag
  // before the tap is decided.
  if (tracking_ && (pointer.held || pointer.up)) {
    const float moved = glm::distance(at, press_position_);
    // The test against 0 keeps a press that has not moved from becoming a drag when the threshold
    // is 0.
    if (!dragging_ && moved > 0.0f && moved >= drag_threshold) {
      dragging_ = true;
      // The tap is given up even where there is no scroll view to drag.
      if (pressed_) pressed_->set_pressed(false);
      pressed_ = nullptr;
      // From the press, so that the list follows the finger one to one, threshold included.
      if (drag_target_) drag_target_->begin_drag(press_position_, camera);
    }
    if (dragging_ && drag_target_) drag_target_->drag(at, camera);
    // Off the button it only stops looking pressed; `pressed_` is kept, so sliding back within the
    // threshold restores it.
    if (pressed_) pressed_->set_pressed(nearest<Button>(hit(scene, at, camera)) == pressed_);
  }
  if (tracking_ && pointer.up) {
    // Read before release() clears it. The click comes last, so that whatever it sets off finds
    // the router already idle.
    Button* tapped = pressed_ && pressed_->pressed() ? pressed_ : nullptr;
    release();
    if (tapped) tapped->click();
  }
  if (tracking_ && !pointer.held && !pointer.up) release();  // the release was never seen
  if (pointer.wheel != 0.0f) {
    // The wheel needs no press, and it is hit-tested afresh because a click above may have changed
    // what lies under the pointer.
    if (ScrollView* view = nearest<ScrollView>(hit(scene, at, camera))) view->scroll(pointer.wheel);
  }
}

}  // namespace shardsight::engine
