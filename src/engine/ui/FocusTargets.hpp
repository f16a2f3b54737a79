// What a keyboard or gamepad focus can reach, and how it moves between them.
//
// A target is a button the pointer could press at its centre, or a button of a list the pointer
// could scroll, wherever the list has scrolled it to (the focus brings it into view). Nothing
// here is a hand-made order: reading order and the steps by direction come from where the
// buttons are on screen, so they follow any layout.
#pragma once

#include "engine/math/Types.hpp"

#include <optional>
#include <vector>

namespace shardsight::engine {

class Button;
class Camera;
class RectTransform;
class Scene;
class ScrollView;

struct FocusTarget {
  Button* button = nullptr;
  const RectTransform* rect = nullptr;
  // On screen in pixels, origin bottom-left.
  Vec2 min{0.0f};
  Vec2 max{0.0f};
  // The list it scrolls in, if it lies in one, and the list's window on screen.
  ScrollView* list = nullptr;
  Vec2 window_min{0.0f};
  Vec2 window_max{0.0f};
  // A press at its centre would reach it: it is on screen, and no panel covers it.
  bool seen = false;

  Vec2 centre() const { return (min + max) * 0.5f; }
};

// `button` as a target, or nothing when the focus cannot reach it where it is now.
std::optional<FocusTarget> focus_target(Button& button, const Scene& scene, const Camera& camera);
// Every target, in drawing order.
std::vector<FocusTarget> focus_targets(const Scene& scene, const Camera& camera);

// Rows from the top of the screen, left to right along each; a row is the targets whose centres
// lie within the height of its top-most one. A list's buttons keep together where its window is,
// in their own rows, the ones scrolled out of view included.
void sort_in_reading_order(std::vector<FocusTarget>& targets);

// The target one step from `from` towards `direction` (one of the four screen directions): of
// those whose near edge lies beyond `from`'s centre, the nearest within 45° of the direction,
// else the nearest of all, sideways distance counting double, so a grid is walked along its rows
// and columns. nullptr when none lies that way.
const FocusTarget* step_toward(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                               Vec2 direction);

// The target on screen furthest against `direction`: where a focus coming in that way starts.
const FocusTarget* entering_toward(const std::vector<FocusTarget>& targets, Vec2 direction);

// A widget group that blocks input shows over the screen: a panel is open, or a fade runs.
bool input_blocked(const Scene& scene);

}  // namespace shardsight::engine
