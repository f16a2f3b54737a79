// The UI rectangle of a scene object: anchors in its parent's rectangle, a pivot and a size.
//
// Sizes and positions are in UI units. The rectangle's size is the stretch of its anchors over
// the parent's size plus `size_delta`; its pivot sits at `anchored_position` from the anchor
// reference point (where the pivot would be if the rectangle were exactly its anchors). The
// object's Transform local position is that pivot relative to the parent rectangle's pivot,
// and is what this component writes: set either one, the other follows. A direct write to the
// Transform's local position is taken over as the new anchored position at the next use.
//
// A change of size or pivot lays out every rectangle below at once, so children follow their
// anchors. A rectangle whose parent object has no rectangle (the canvas) keeps its Transform's
// position; only its size comes from `size_delta`.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/Rect.hpp"

#include <array>
#include <optional>

namespace shardsight::engine {

class Camera;

class RectTransform : public Component {
 public:
  Vec2 anchor_min() const { return anchor_min_; }
  Vec2 anchor_max() const { return anchor_max_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 size_delta() const { return size_delta_; }
  Vec2 anchored_position() const;
  void set_anchor_min(Vec2 anchor);
  void set_anchor_max(Vec2 anchor);
  void set_anchors(Vec2 min, Vec2 max);
  void set_pivot(Vec2 pivot);
  void set_size_delta(Vec2 size_delta);
  void set_anchored_position(Vec2 position);
  // Sets `size_delta` so that the rectangle has this size with its current anchors.
  void set_size(Vec2 size);

  // The pivot relative to the parent rectangle's pivot; z is kept as given.
  Vec3 local_position() const;
  void set_local_position(Vec3 position);

  // The rectangle around the pivot, in its own units.
  Rect rect() const;
  Vec2 size() const;

  // World corners: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> world_corners() const;

  // Where a screen point (pixels, origin bottom-left) seen through `camera` meets the
  // rectangle's plane, in the rectangle's own units; nothing when the view runs along the plane.
  std::optional<Vec2> screen_to_local(Vec2 screen_point, const Camera& camera) const;
  bool contains_screen_point(Vec2 screen_point, const Camera& camera) const;

  // The rectangle of the parent object, if it has one.
  RectTransform* parent_rect() const;

  // Lays this rectangle and everything below it out again, for example after reparenting.
  void refresh();

 protected:
  void on_create() override;

 private:
  Vec2 anchor_reference() const;
  // Takes over a local position written to the Transform behind this component's back.
  void adopt_transform() const;
  void place();
  void lay_out_subtree();

  Vec2 anchor_min_{0.5f, 0.5f};
  Vec2 anchor_max_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 size_delta_{100.0f, 100.0f};
  mutable Vec2 anchored_position_{0.0f};
  // The local position last written and the anchor reference it was written for.
  mutable Vec2 written_{0.0f};
  mutable Vec2 written_reference_{0.0f};
  mutable bool placed_ = false;
};

}  // namespace shardsight::engine
