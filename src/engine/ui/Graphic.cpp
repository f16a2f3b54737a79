// What every drawn widget shares.
#include "engine/ui/Graphic.hpp"

#include "engine/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/WidgetGroup.hpp"

namespace shardsight::engine {

Color Graphic::drawn_color() const {
  Color c = color * state_tint_;
  c.a *= WidgetGroup::alpha_at(scene_object());
  return c;
}

RectTransform* Graphic::rect_transform() const {
  if (!rect_) rect_ = scene_object().get_component<RectTransform>();
  return rect_;
}

void Graphic::on_create() {
  if (!rect_transform()) {
    log_warning(scene_object().name(), "widget without a RectTransform is not drawn");
  }
}

}  // namespace shardsight::engine
