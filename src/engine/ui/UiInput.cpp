// Feeds one frame of the pointer to the UI each frame.
#include "engine/ui/UiInput.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/EventSystem.hpp"

namespace shardsight::engine {
namespace {

// The event system's own default, for a scene that has none.
constexpr float kDefaultThreshold = 8.0f;

}  // namespace

float UiInput::drag_threshold() const {
  return event_system ? static_cast<float>(event_system->pixel_drag_threshold) : kDefaultThreshold;
}

void UiInput::on_create() {
  if (!event_system) event_system = scene_object().get_component<EventSystem>();
  if (!event_system) {
    log_warning(scene_object().name(), "no event system: drags start after 8 pixels");
  }
}

void UiInput::on_update() {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const PointerState pointer = source ? source() : PointerState::from(input());
  router_.route(scene(), pointer, *camera, drag_threshold());
}

}  // namespace shardsight::engine
