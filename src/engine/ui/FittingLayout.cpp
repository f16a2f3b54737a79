// A rectangle laid out the first of several ways that fits.
#include "engine/ui/FittingLayout.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace shardsight::engine {

// A parent of 400 by 300 with margin 20 leaves 360 by 260: a way of 500 by 200 is passed over, one
// of 300 by 250 is taken. The last way is the fallback and is not measured.
void FittingLayout::fit() {
  auto* rect = scene_object().get_component<RectTransform>();
  const RectTransform* parent = rect ? rect->parent_rect() : nullptr;
  if (!parent || ways.empty()) return;
  const Vec2 room = parent->rect().size() - Vec2{2.0f * margin};
  int way = static_cast<int>(ways.size()) - 1;
  for (int i = 0; i < way; ++i) {
    const Vec2 size = ways[i].place.size;
    if (size.x <= room.x && size.y <= room.y) {
      way = i;
      break;
    }
  }
  // Places are applied only when the choice changes.
  if (way == chosen_) return;
  chosen_ = way;
  ways[way].place.apply(*rect);
  for (const auto& [inside, place] : ways[way].places) {
    if (inside) place.apply(*inside);
  }
}

}  // namespace shardsight::engine
