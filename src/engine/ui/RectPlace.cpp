// Where a UI rectangle sits in its parent, as a value.
#include "engine/ui/RectPlace.hpp"

#include "engine/ui/RectTransform.hpp"

namespace shardsight::engine {

// Writes a stored place into a live rectangle, or works out as plain arithmetic the rectangle it
// would give in a parent.
void RectPlace::apply(RectTransform& rect) const {
  rect.set_anchors(anchor_min, anchor_max);
  rect.set_pivot(pivot);
  rect.set_size_delta(size);
  rect.set_anchored_position(position);
}

Rect RectPlace::in(const Rect& parent) const {
  const Vec2 low = parent.min() + parent.size() * anchor_min;
  const Vec2 high = parent.min() + parent.size() * anchor_max;
  // Anchors stretched over a parent 200 wide with a size of -20 give a width of 180.
  const Vec2 whole = high - low + size;
  const Vec2 reference = low + (high - low) * pivot;
  const Vec2 corner = reference + position - whole * pivot;
  return {corner.x, corner.y, whole.x, whole.y};
}

}  // namespace shardsight::engine
