// Layers of which only the top one shows.
#include "engine/ui/LayerStack.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/WidgetGroup.hpp"

namespace shardsight::engine {

void LayerStack::visit_alphas(const std::function<void(WidgetGroup&, float)>& visit) const {
  // A hidden layer is left drawable, for the frame it is shown again.
  bool covered = false;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    const bool shown = (*layer)->scene_object().active_in_hierarchy();
    visit(**layer, shown && covered ? 0.0f : 1.0f);
    covered = covered || shown;
  }
}

float LayerStack::next_change() const {
  bool due = false;
  visit_alphas([&due](WidgetGroup& layer, float alpha) { due = due || layer.alpha != alpha; });
  return due ? 0.0f : kNoChange;
}

void LayerStack::on_update() {
  visit_alphas([](WidgetGroup& layer, float alpha) { layer.alpha = alpha; });
}

}  // namespace shardsight::engine
