// The strip of the screen's top with the sound and settings buttons.
#include "game/menu/MenuBar.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/menu/MenuScrollView.hpp"

#include <algorithm>

namespace shardsight::game {

float MenuBar::inset() const {
  if (!menu || !menu->scene_object().active_in_hierarchy() || !menu->scrollArea) return 0.0f;
  // As far in as the grid's sides are beyond the phone's edge, where the bar's ends sit.
  const float spare = menu->scrollArea->content->rect().width - menu->Grid().Width();
  return std::max(0.0f, spare * 0.5f - MenuGrid::kEdge);
}

float MenuBar::next_change() const {
  const auto* bar = scene_object().get_component<engine::RectTransform>();
  return bar && bar->size_delta().x != -2.0f * inset() ? 0.0f : engine::kNoChange;
}

void MenuBar::on_update() {
  auto* bar = scene_object().get_component<engine::RectTransform>();
  if (bar) bar->set_size_delta({-2.0f * inset(), bar->size_delta().y});
}

}  // namespace shardsight::game
