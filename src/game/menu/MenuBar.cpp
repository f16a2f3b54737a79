// The strip of the screen's top with the sound and settings buttons.
#include "game/menu/MenuBar.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/menu/MenuScrollView.hpp"

#include <algorithm>

namespace shardsight::game {

void MenuBar::on_update() {
  auto* bar = scene_object().get_component<engine::RectTransform>();
  if (!bar || !menu) return;
  float inset = 0.0f;
  if (menu->scene_object().active_in_hierarchy() && menu->scrollArea) {
    // As far in as the grid's sides are beyond the phone's edge, where the bar's ends sit.
    const float spare = menu->scrollArea->content->rect().width - menu->Grid().Width();
    inset = std::max(0.0f, spare * 0.5f - MenuGrid::kEdge);
  }
  bar->set_size_delta({-2.0f * inset, bar->size_delta().y});
}

}  // namespace shardsight::game
