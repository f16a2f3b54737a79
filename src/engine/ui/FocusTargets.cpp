// What a focus can reach, and how it moves between them.
#include "engine/ui/FocusTargets.hpp"

#include "engine/platform/Screen.hpp"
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

// Finds the buttons a focus can reach and picks moves among them from their boxes on screen.
// focus_targets() walks the live canvases and asks focus_target() about each button, which
// projects its rectangle and tests it through PointerRouter. Sorting and stepping then work on
// that list alone, without the scene. The steps return pointers into the caller's vector, so they
// hold only until it is changed, and the boxes are a snapshot that goes stale once the layout
// moves or a list scrolls.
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
    // Being below the view is not enough: a button on its frame, outside the content, does not
    // scroll with it. The search then goes on to any view further out.
    if (view && view->content && is_within(object, view->content->scene_object())) return view;
  }
  return nullptr;
}

struct ScreenBox {
  Vec2 min{0.0f};
  Vec2 max{0.0f};
};

ScreenBox on_screen(const RectTransform& rect, const Camera& camera) {
  // Starts inside out, so that the first corner sets both ends.
  ScreenBox box{Vec2{std::numeric_limits<float>::max()},
                Vec2{std::numeric_limits<float>::lowest()}};
  for (const Vec3& corner : rect.world_corners()) {
    const Vec3 p = camera.world_to_screen_point(corner);
    box.min = glm::min(box.min, Vec2{p.x, p.y});
    box.max = glm::max(box.max, Vec2{p.x, p.y});
  }
  return box;
}

// The pointer could scroll it: a press in the middle of its window would reach it.
bool reachable(ScrollView& list, const ScreenBox& window, const Scene& scene,
               const Camera& camera) {
  return list.live() &&
         PointerRouter::scroll_view_at(scene, (window.min + window.max) * 0.5f, camera) == &list;
}

// Sorts into rows from the top, left to right along each, by the boxes `box_of` gives.
template <class T, class BoxOf>
void sort_in_rows(std::vector<T>& items, BoxOf box_of) {
  std::stable_sort(items.begin(), items.end(),
                   [&](const T& a, const T& b) { return box_of(a).max.y > box_of(b).max.y; });
  const auto centre = [&](const T& item) { return (box_of(item).min + box_of(item).max) * 0.5f; };
  // The top-most item left sets the row. If it spans y 100 to 140, an item with its centre at 110
  // joins it and one at 90 starts the next row. An item's own centre is never below its bottom, so
  // each row holds at least one item and the loop moves on.
  for (auto row = items.begin(); row != items.end();) {
    const float bottom = box_of(*row).min.y;
    auto end =
        std::find_if(row, items.end(), [&](const T& item) { return centre(item).y < bottom; });
    std::stable_sort(row, end, [&](const T& a, const T& b) { return centre(a).x < centre(b).x; });
    row = end;
  }
}

// Every live object below a live canvas, in drawing order.
void for_each_ui_object(SceneObject& object, bool in_canvas,
                        const std::function<void(SceneObject&)>& visit) {
  // An inactive object cuts off its whole branch, so checking each object's own flag on the way
  // down is enough.
  if (!object.active_self()) return;
  if (!in_canvas) {
    const auto* canvas = object.get_component<Canvas>();
    // Once a live canvas is found, everything active below it counts, and canvases nested further
    // down are not checked again.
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
  const ScreenBox box = on_screen(*rect, camera);
  FocusTarget target{.button = &button, .rect = rect, .min = box.min, .max = box.max};
  const Vec2 centre = target.centre();
  // The hit test knows only the scene and a point, so whether that point is on the screen is
  // checked here first.
  const bool inside_screen = centre.x >= 0.0f && centre.y >= 0.0f &&
                             centre.x <= static_cast<float>(screen().width) &&
                             centre.y <= static_cast<float>(screen().height);
  // Comparing with this very button rules out a centre covered by a panel or by another button.
  target.seen = inside_screen && PointerRouter::button_at(scene, centre, camera) == &button;
  target.list = enclosing_list(button.scene_object());
  if (target.list && target.list->viewport) {
    const ScreenBox window = on_screen(*target.list->viewport, camera);
    target.window_min = window.min;
    target.window_max = window.max;
    // A button scrolled out of its window still counts while the list itself can be reached, since
    // the focus can scroll it into view.
    if (!target.seen && !reachable(*target.list, window, scene, camera)) return std::nullopt;
    return target;
  }
  // A list without a viewport has no window to scroll within, so its button is treated as one
  // outside any list and must be seen.
  target.list = nullptr;
  if (target.seen) return target;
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
  // Each list is one block where its window is; every other target a block of its own.
  struct Block {
    ScreenBox box;
    std::vector<FocusTarget> members;
  };
  std::vector<Block> blocks;
  for (const FocusTarget& t : targets) {
    // Without the test for null, all the targets outside lists would match one another and fall
    // into one block. A block is created with its first member, so members[0] exists.
    const auto same_list = [&t](const Block& b) { return t.list && b.members[0].list == t.list; };
    if (auto found = std::find_if(blocks.begin(), blocks.end(), same_list); found != blocks.end()) {
      found->members.push_back(t);
    } else if (t.list) {
      // Placed by the window, not by the button, so the block keeps its place however far the list
      // is scrolled.
      blocks.push_back({{t.window_min, t.window_max}, {t}});
    } else {
      blocks.push_back({{t.min, t.max}, {t}});
    }
  }
  sort_in_rows(blocks, [](const Block& b) { return b.box; });
  // The blocks hold copies, so the vector can be emptied and refilled in order.
  targets.clear();
  for (Block& block : blocks) {
    sort_in_rows(block.members, [](const FocusTarget& t) { return ScreenBox{t.min, t.max}; });
    targets.insert(targets.end(), block.members.begin(), block.members.end());
  }
}

const FocusTarget* step_toward(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                               Vec2 direction) {
  const Vec2 centre = from.centre();
  const FocusTarget* best = nullptr;
  bool best_ahead = false;
  float best_score = std::numeric_limits<float>::max();
  for (const FocusTarget& t : targets) {
    if (t.button == from.button) continue;
    // The edge of `t` facing `from`, along the direction, and `from`'s centre on that axis.
    const float near_edge = glm::dot(direction, direction.x + direction.y > 0.0f ? t.min : t.max);
    // Going right from a centre at x 100, a button that starts at x 90 is passed over even if its
    // centre is at 150. This keeps wide neighbours that overlap the start from counting as a step.
    if (near_edge <= glm::dot(direction, centre)) continue;
    const Vec2 offset = t.centre() - centre;
    const float along = glm::dot(offset, direction);
    const float sideways = std::abs(glm::dot(offset, Vec2{direction.y, -direction.x}));
    // Within 45° of the way asked wins over anything further round.
    const bool ahead = sideways <= along;
    // A button 100 along and level scores 100; one 60 along but 30 to the side scores 120 and
    // loses, though it is nearer.
    const float score = along + 2.0f * sideways;
    // A target ahead replaces one that is not, whatever their scores. Between two of a kind the
    // lower score wins, and a tie keeps the earlier in the list.
    if ((ahead && !best_ahead) || (ahead == best_ahead && score < best_score)) {
      best_score = score;
      best_ahead = ahead;
      best = &t;
    }
  }
  return best;
}

const FocusTarget* entering_toward(const std::vector<FocusTarget>& targets, Vec2 direction) {
  const FocusTarget* first = nullptr;
  for (const FocusTarget& t : targets) {
    if (!t.seen) continue;
    // The smallest product lies furthest back: for down, (0, -1), that is the highest centre, so
    // the focus enters at the top.
    if (!first || glm::dot(t.centre(), direction) < glm::dot(first->centre(), direction))
      first = &t;
  }
  return first;
}

bool input_blocked(const Scene& scene) {
  bool blocked = false;
  for_each_ui_object(scene, [&](SceneObject& object) {
    if (const auto* group = object.get_component<WidgetGroup>()) {
      // The walk cannot stop early, so the answer is gathered: one live blocking group is enough.
      blocked = blocked || (group->live() && group->blocks_input);
    }
  });
  return blocked;
}

}  // namespace shardsight::engine
