// What a focus can reach, and how it moves between them.
#include "engine/ui/FocusTargets.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace shardsight::engine {
namespace {

bool is_within(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* o = &object; o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// The scroll view whose content holds `object`, if any.
ScrollView* enclosing_list(const SceneObject& object) {
  for (const SceneObject* o = object.parent(); o; o = o->parent()) {
    auto* view = o->get_component<ScrollView>();
    if (view && view->content && is_within(object, view->content->scene_object())) return view;
  }
  return nullptr;
}

// The pointer could scroll it: a press in the middle of its window would reach it.
bool reachable(ScrollView& list, const Scene& scene, const Camera& camera) {
  if (!list.live() || !list.viewport) return false;
  const auto corners = list.viewport->world_corners();
  const Vec3 middle = camera.world_to_screen_point((corners[0] + corners[2]) * 0.5f);
  return PointerRouter::scroll_view_at(scene, {middle.x, middle.y}, camera) == &list;
}

// Every live object below a live canvas, in drawing order.
void for_each_ui_object(SceneObject& object, bool in_canvas,
                        const std::function<void(SceneObject&)>& visit) {
  if (!object.active_self()) return;
  if (!in_canvas) {
    const auto* canvas = object.get_component<Canvas>();
    in_canvas = canvas && canvas->live();
  }
  if (in_canvas) visit(object);
  for (std::size_t i = 0; i < object.child_count(); ++i) {
    for_each_ui_object(object.child(i), in_canvas, visit);
  }
}

void for_each_ui_object(const Scene& scene, const std::function<void(SceneObject&)>& visit) {
  for (std::size_t i = 0; i < scene.root_count(); ++i) {
    for_each_ui_object(scene.root(i), false, visit);
  }
}

}  // namespace

std::optional<FocusTarget> focus_target(Button& button, const Scene& scene, const Camera& camera) {
  if (!button.live()) return std::nullopt;
  const auto* rect = button.scene_object().get_component<RectTransform>();
  if (!rect) return std::nullopt;
  FocusTarget target{.button = &button, .rect = rect};
  target.min = Vec2{std::numeric_limits<float>::max()};
  target.max = Vec2{std::numeric_limits<float>::lowest()};
  for (const Vec3& corner : rect->world_corners()) {
    const Vec3 p = camera.world_to_screen_point(corner);
    target.min = glm::min(target.min, Vec2{p.x, p.y});
    target.max = glm::max(target.max, Vec2{p.x, p.y});
  }
  target.list = enclosing_list(button.scene_object());
  target.seen = PointerRouter::button_at(scene, target.centre(), camera) == &button;
  if (target.seen || (target.list && reachable(*target.list, scene, camera))) return target;
  return std::nullopt;
}

std::vector<FocusTarget> focus_targets(const Scene& scene, const Camera& camera) {
  std::vector<FocusTarget> targets;
  for_each_ui_object(scene, [&](SceneObject& object) {
    object.for_each_component<Button>([&](Button& button) {
      if (auto target = focus_target(button, scene, camera)) targets.push_back(*target);
    });
  });
  return targets;
}

void sort_in_reading_order(std::vector<FocusTarget>& targets) {
  std::stable_sort(targets.begin(), targets.end(),
                   [](const FocusTarget& a, const FocusTarget& b) { return a.max.y > b.max.y; });
  for (auto row = targets.begin(); row != targets.end();) {
    const float bottom = row->min.y;
    auto end = std::find_if(row, targets.end(),
                            [bottom](const FocusTarget& t) { return t.centre().y < bottom; });
    std::stable_sort(row, end, [](const FocusTarget& a, const FocusTarget& b) {
      return a.centre().x < b.centre().x;
    });
    row = end;
  }
}

const FocusTarget* step_toward(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                               Vec2 direction) {
  const Vec2 centre = from.centre();
  const FocusTarget* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (const FocusTarget& t : targets) {
    if (t.button == from.button) continue;
    // The edge of `t` facing `from`, along the direction, and `from`'s centre on that axis.
    const float near_edge = glm::dot(direction, direction.x + direction.y > 0.0f ? t.min : t.max);
    if (near_edge <= glm::dot(direction, centre)) continue;
    const Vec2 offset = t.centre() - centre;
    const float along = glm::dot(offset, direction);
    const float sideways = std::abs(glm::dot(offset, Vec2{direction.y, -direction.x}));
    const float score = along + 2.0f * sideways;
    if (score < best_score) {
      best_score = score;
      best = &t;
    }
  }
  return best;
}

const FocusTarget* entering_toward(const std::vector<FocusTarget>& targets, Vec2 direction) {
  const FocusTarget* first = nullptr;
  for (const FocusTarget& t : targets) {
    if (!first || glm::dot(t.centre(), direction) < glm::dot(first->centre(), direction))
      first = &t;
  }
  return first;
}

bool input_blocked(const Scene& scene) {
  bool blocked = false;
  for_each_ui_object(scene, [&](SceneObject& object) {
    if (const auto* group = object.get_component<WidgetGroup>()) {
      blocked = blocked || (group->live() && group->blocks_input);
    }
  });
  return blocked;
}

}  // namespace shardsight::engine
