// Feeds one frame of the pointer to the UI each frame.
#include "engine/ui/UiInput.hpp"

#include "engine/render/Camera.hpp"

namespace shardsight::engine {

void UiInput::on_update() {
  const Camera* camera = Camera::main();
  if (!source || !camera) return;
  router_.route(scene(), source(), *camera, drag_threshold);
}

}  // namespace shardsight::engine
