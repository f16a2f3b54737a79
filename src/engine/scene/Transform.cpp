// Position, rotation and scale of a scene object, local to its parent.
#include "engine/scene/Transform.hpp"

#include "engine/math/Rotation.hpp"
#include "engine/scene/SceneObject.hpp"

#include <cstring>

namespace shardsight::engine {
namespace {

// Bit for bit: a value written again as it was changes nothing and forgets nothing.
template <class T>
bool same(const T& a, const T& b) {
  // Stricter than == for floats: 0.0 and -0.0 differ here, while a NaN with unchanged bits counts
  // as the same.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

void Transform::set_local_position(Vec3 p) {
  if (same(p, local_position_)) return;
  local_position_ = p;
  changed();
}

void Transform::set_local_rotation(const Quat& r) {
  if (same(r, local_rotation_)) return;
  local_rotation_ = r;
  changed();
}

void Transform::set_local_scale(Vec3 s) {
  if (same(s, local_scale_)) return;
  local_scale_ = s;
  changed();
}

void Transform::changed() {
  // Two moves with no read between them cost one walk: the first clears the bits, the second
  // returns here.
  if (kept_ == 0) return;
  kept_ = 0;
  stamp_ = next_stamp();
  if (!owner_) return;
  for (std::size_t i = 0; i < owner_->child_count(); ++i) owner_->child(i).transform().changed();
}

Mat4 Transform::local_matrix() const {
  // Translation · rotation · scale written out: the general products would only add zeros and
  // multiply by ones, which changes no value.
  const Mat3 r = glm::mat3_cast(local_rotation_);
  Mat4 m;
  // Column 0 is the rotated x axis times its scale. Unrotated with scale 2 at (5, 0, 0), the point
  // (1, 0, 0) lands on (7, 0, 0).
  m[0] = Vec4{r[0], 0.0f} * local_scale_.x;
  m[1] = Vec4{r[1], 0.0f} * local_scale_.y;
  m[2] = Vec4{r[2], 0.0f} * local_scale_.z;
  m[3] = Vec4{local_position_, 1.0f};
  return m;
}

void Transform::make_world() const {
  if (!parent_) {
    world_ = local_matrix();
  } else {
    // Makes the parent keep its matrix, without which a later change() from above would stop
    // before reaching this child.
    const Mat4& above = parent_->world();
    ChildBasis& basis = parent_->child_basis_;
    // The bit goes when the parent changes, so a set bit means the columns fit its current matrix.
    // Of ten siblings turned and scaled alike, the first pays for the full product and nine for
    // one column.
    if ((parent_->kept_ & kChildBasis) && same(basis.rotation, local_rotation_) &&
        same(basis.scale, local_scale_)) {
      for (int i = 0; i < 3; ++i) world_[i] = basis.columns[i];
      world_[3] = product_column(above, Vec4{local_position_, 1.0f});
    } else {
      world_ = multiply(above, local_matrix());
      basis = {local_rotation_, local_scale_, {world_[0], world_[1], world_[2]}};
      parent_->kept_ |= kChildBasis;
    }
  }
  kept_ |= kWorld;
}

Mat4 Transform::world_to_local() const {
  if (!(kept_ & kInverse)) {
    inverse_ = glm::inverse(world());
    kept_ |= kInverse;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  if (!(kept_ & kPosition)) {
    // Needs only the parent's matrix, so asking for a position does not build this transform's
    // own.
    position_ = engine::transform_point(parent_->world(), local_position_);
    kept_ |= kPosition;
  }
  return position_;
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  if (!(kept_ & kRotation)) {
    // Kept with the world matrix, so that a change above forgets it too.
    world();
    // The parent's rotation stands on the left because the local one applies first; scales do not
    // enter.
    rotation_ = parent_->rotation() * local_rotation_;
    kept_ |= kRotation;
  }
  return rotation_;
}

Quat Transform::inverse_rotation() const {
  if (!parent_) return glm::inverse(local_rotation_);
  if (!(kept_ & kInverseRotation)) {
    inverse_rotation_ = glm::inverse(rotation());
    kept_ |= kInverseRotation;
  }
  return inverse_rotation_;
}

void Transform::set_position(Vec3 world) {
  // Under an unrotated parent at (10, 0, 0) with scale 2, world (14, 0, 0) becomes local (2, 0,
  // 0).
  set_local_position(parent_ ? parent_->inverse_transform_point(world) : world);
}

void Transform::set_rotation(const Quat& world) {
  // Solves parent * local = world for local, so the inverse must stand on the left. With a parent
  // at 90 degrees, a world turn of 120 about the same axis leaves 30.
  set_local_rotation(parent_ ? parent_->inverse_rotation() * world : world);
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  return engine::transform_point(world_to_local(), world);
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
  set_rotation(look_rotation(world_target - position(), world_up));
}

}  // namespace shardsight::engine
