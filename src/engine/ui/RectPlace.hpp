// Where a UI rectangle sits in its parent, as a value: anchors, pivot, size and position, the
// fields of a RectTransform. Zero-initialised fields mean a centred point anchor.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/ui/Rect.hpp"

namespace shardsight::engine {

class RectTransform;

struct RectPlace {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size{100.0f, 100.0f};  // the size delta: the whole size for a point anchor
  Vec2 position{0.0f, 0.0f};  // from the anchor reference to the pivot

  // Stretched over the whole parent.
  static RectPlace fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  // A point anchor at `anchor` of the parent, with the pivot at the same point of the rectangle.
  static RectPlace at(Vec2 anchor, Vec2 size, Vec2 offset = {0, 0}) {
    return {anchor, anchor, anchor, size, offset};
  }

  void apply(RectTransform& rect) const;
  // The rectangle this place gives in a parent whose own rectangle is `parent`, in the parent's
  // units.
  Rect in(const Rect& parent) const;

  bool operator==(const RectPlace&) const = default;
};

}  // namespace shardsight::engine
