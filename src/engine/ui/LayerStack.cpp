// Layers of which only the top one shows.
#include "engine/ui/LayerStack.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/WidgetGroup.hpp"

namespace shardsight::engine {

void LayerStack::on_update() {
  bool covered = false;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    if (!(*layer)->scene_object().active_in_hierarchy()) continue;
    (*layer)->alpha = covered ? 0.0f : 1.0f;
    covered = true;
  }
}

}  // namespace shardsight::engine
