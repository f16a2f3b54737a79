// What every drawn widget shares.
#include "engine/ui/Graphic.hpp"

#include "engine/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/WidgetGroup.hpp"

namespace shardsight::engine {

// Mixes a widget's drawn colour from its own colour, the state tint and the group alpha, and finds
// the rectangle it draws in.
Color Graphic::drawn_color() const {
  Color c = color * state_tint_;
  c.a *= WidgetGroup::alpha_at(scene_object());
  return c;
}

RectTransform* Graphic::rect_transform() const {
  // Only a found rectangle is cached, so one added later is picked up at the next call.
  if (!rect_) rect_ = scene_object().get_component<RectTransform>();
  return rect_;
}

const RectTransform* Graphic::drawing_rect() const {
  const RectTransform* rect = rect_transform();
  if (!rect && !warned_) {
    warned_ = true;
    log_warning(scene_object().name(), "widget without a RectTransform is not drawn");
  }
  return rect;
}

}  // namespace shardsight::engine
