// The UI rectangle of a scene object.
#include "engine/ui/RectTransform.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/SceneObject.hpp"

#include <cmath>

namespace shardsight::engine {
namespace {

// Turns anchors, pivot and size into the Transform's local position, and maps screen points back
// into the rectangle. Setters that change the layout first adopt any outside move of the
// Transform, then change their field and place the rectangle, along with those below it when
// anchors, pivot or size changed. The last written position is remembered to tell an outside move
// from the component's own.
Vec2 xy(Vec3 v) {
  return {v.x, v.y};
}

}  // namespace

RectTransform* RectTransform::parent_rect() const {
  SceneObject* parent = scene_object().parent();
  return parent ? parent->get_component<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
  const RectTransform* parent = parent_rect();
  if (!parent) return size_delta_;
  // In a parent 800 wide, anchors 0 to 1 with a size delta of -40 give a width of 760.
  return parent->size() * (anchor_max_ - anchor_min_) + size_delta_;
}

Rect RectTransform::rect() const {
  const Vec2 s = size();
  // The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchor_reference() const {
  const RectTransform* parent = parent_rect();
  if (!parent) return Vec2{0.0f};
  const Rect area = parent->rect();
  // In a parent running from -200 to 200, anchors 0.5 to 1 with pivot 0.5 put the reference at 75%
  // of the width, x = 100.
  return area.min() + area.size() * (anchor_min_ + (anchor_max_ - anchor_min_) * pivot_);
}

void RectTransform::adopt_transform() const {
  const Vec2 local = xy(transform().local_position());
  if (!placed_) {
    written_reference_ = anchor_reference();
    written_ = local;
    anchored_position_ = local - written_reference_;
    placed_ = true;
  } else if (local != written_) {
    // Measured from the reference of the last placement, because the parent may have changed
    // since. Written at 50 for a reference of 20 and then moved to 60, the offset becomes 40.
    anchored_position_ = local - written_reference_;
    written_ = local;
  }
}

void RectTransform::place() {
  adopt_transform();
  const Vec2 reference = anchor_reference();
  // Starting from the current position keeps its z.
  Vec3 local = transform().local_position();
  local.x = reference.x + anchored_position_.x;
  local.y = reference.y + anchored_position_.y;
  transform().set_local_position(local);
  written_ = xy(local);
  written_reference_ = reference;
}

void RectTransform::lay_out_subtree() {
  place();
  const SceneObject& object = scene_object();
  for (std::size_t i = 0; i < object.child_count(); ++i) {
    // The walk stops at a child without a rectangle, as rectangles right below it have no parent
    // rectangle to follow.
    if (auto* child = object.child(i).get_component<RectTransform>()) child->lay_out_subtree();
  }
}

void RectTransform::refresh() {
  lay_out_subtree();
}

void RectTransform::on_create() {
  place();
}

Vec2 RectTransform::anchored_position() const {
  adopt_transform();
  return anchored_position_;
}

void RectTransform::set_anchored_position(Vec2 position) {
  // Without this, placing would adopt a pending Transform move and overwrite the new offset.
  adopt_transform();
  anchored_position_ = position;
  place();
}

Vec3 RectTransform::local_position() const {
  return transform().local_position();
}

void RectTransform::set_local_position(Vec3 position) {
  adopt_transform();
  anchored_position_ = xy(position) - anchor_reference();
  place();
  Vec3 local = transform().local_position();
  // Placing keeps the old z, so the given one is written afterwards.
  local.z = position.z;
  transform().set_local_position(local);
}

void RectTransform::set_anchor_min(Vec2 anchor) {
  set_anchors(anchor, anchor_max_);
}

void RectTransform::set_anchor_max(Vec2 anchor) {
  set_anchors(anchor_min_, anchor);
}

void RectTransform::set_anchors(Vec2 min, Vec2 max) {
  if (min == anchor_min_ && max == anchor_max_) return;
  adopt_transform();
  anchor_min_ = min;
  anchor_max_ = max;
  lay_out_subtree();
}

void RectTransform::set_pivot(Vec2 pivot) {
  if (pivot == pivot_) return;
  adopt_transform();
  pivot_ = pivot;
  lay_out_subtree();
}

void RectTransform::set_size_delta(Vec2 size_delta) {
  // The canvas sets its size every frame; this return spares the whole UI a new layout while
  // nothing has changed.
  if (size_delta == size_delta_) return;
  adopt_transform();
  size_delta_ = size_delta;
  lay_out_subtree();
}

void RectTransform::set_size(Vec2 size) {
  const RectTransform* parent = parent_rect();
  const Vec2 stretched = parent ? parent->size() * (anchor_max_ - anchor_min_) : Vec2{0.0f};
  // The reverse of the size calculation: 760 wanted in a parent 800 wide, with anchors 0 to 1,
  // gives -40.
  set_size_delta(size - stretched);
}

std::array<Vec3, 4> RectTransform::world_corners() const {
  const Rect r = rect();
  const Mat4 to_world = transform().local_to_world();
  auto world = [&to_world](float x, float y) { return Vec3{to_world * Vec4{x, y, 0.0f, 1.0f}}; };
  const Vec2 lo = r.min();
  const Vec2 hi = r.max();
  return {world(lo.x, lo.y), world(lo.x, hi.y), world(hi.x, hi.y), world(hi.x, lo.y)};
}

std::optional<Vec2> RectTransform::screen_to_local(Vec2 screen_point, const Camera& camera) const {
  const Vec3 origin = camera.screen_to_world_point({screen_point.x, screen_point.y, 0.0f});
  // Every screen point uses the camera's forward axis as its ray direction, as in an orthographic
  // view.
  const Vec3 direction = camera.transform().rotation() * Vec3{0.0f, 0.0f, 1.0f};
  const Mat4 to_local = transform().world_to_local();
  const Vec3 o = Vec3{to_local * Vec4{origin, 1.0f}};
  // The 3x3 part leaves out translation, since a direction is turned and scaled but not moved.
  const Vec3 d = Mat3{to_local} * direction;
  if (std::abs(d.z) < 1e-6f) return std::nullopt;
  // The rectangle lies at local z = 0, so from z = -2 with a z step of 0.5 the ray meets it at t =
  // 4.
  const float t = -o.z / d.z;
  return Vec2{o.x + d.x * t, o.y + d.y * t};
}

bool RectTransform::contains_screen_point(Vec2 screen_point, const Camera& camera) const {
  const std::optional<Vec2> local = screen_to_local(screen_point, camera);
  return local && rect().contains(*local);
}

}  // namespace shardsight::engine
