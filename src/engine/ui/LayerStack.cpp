// Layers of which only the top one shows.
#include "engine/ui/LayerStack.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/WidgetGroup.hpp"

namespace shardsight::engine {

void LayerStack::on_update() {
  // A hidden layer is left drawable, for the frame it is shown again.
  bool covered = false;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    const bool shown = (*layer)->scene_object().active_in_hierarchy();
    (*layer)->alpha = shown && covered ? 0.0f : 1.0f;
    covered = covered || shown;
  }
}

}  // namespace shardsight::engine
