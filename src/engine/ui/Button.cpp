// A tappable control.
#include "engine/ui/Button.hpp"

#include "engine/Log.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/UiFocus.hpp"

#include <exception>

namespace shardsight::engine {

// Both share one try block, so when on_click throws, clicked is not raised.
void Button::click() {
  try {
    if (on_click) on_click();
    clicked.raise();
  } catch (const std::exception& e) {
    log_error(scene_object().name(), e.what());
  } catch (...) {
    log_error(scene_object().name(), "unknown error");
  }
}

void Button::set_pressed(bool pressed) {
  pressed_ = pressed;
  if (target) target->set_state_tint(pressed ? pressed_tint : Color{1.0f});
}

void Button::on_create() {
  // Without a graphic the target stays null, and presses are recorded but not shown.
  if (!target) target = scene_object().get_component<Graphic>();
}

void Button::on_disable() {
  // A button hidden while held would otherwise come back still darkened.
  set_pressed(false);
  PointerRouter::forget(*this);
  UiFocus::forget(*this);
}

}  // namespace shardsight::engine
