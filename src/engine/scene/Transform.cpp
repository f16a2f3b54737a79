// Position, rotation and scale of a scene object, local to its parent.
#include "engine/scene/Transform.hpp"

#include "engine/math/Rotation.hpp"

#include <cstring>

namespace shardsight::engine {
namespace {

std::uint64_t last_stamp = 0;

// The pieces of a picture all look the same way, so the last answer is kept; inputs are
// compared bit for bit, so a kept answer is exactly what look_rotation gives.
struct LastLook {
  Vec3 forward{0.0f};
  Vec3 up{0.0f};
  Quat rotation = identity_rotation;
  bool known = false;
};

Quat remembered_look_rotation(Vec3 forward, Vec3 up) {
  static LastLook last;
  if (!last.known || std::memcmp(&last.forward, &forward, sizeof forward) != 0 ||
      std::memcmp(&last.up, &up, sizeof up) != 0) {
    last = {forward, up, look_rotation(forward, up), true};
  }
  return last.rotation;
}

}  // namespace

Mat4 Transform::local_matrix() const {
  // Translation · rotation · scale written out: the general products would only add zeros and
  // multiply by ones, which changes no value.
  const Mat3 r = glm::mat3_cast(local_rotation_);
  Mat4 m;
  m[0] = Vec4{r[0], 0.0f} * local_scale_.x;
  m[1] = Vec4{r[1], 0.0f} * local_scale_.y;
  m[2] = Vec4{r[2], 0.0f} * local_scale_.z;
  m[3] = Vec4{local_position_, 1.0f};
  return m;
}

const Mat4& Transform::world() const {
  if (parent_) {
    const Mat4& above = parent_->world();
    if (world_stamp_ == 0 || parent_stamp_ != parent_->world_stamp_) {
      world_ = above * local_matrix();
      parent_stamp_ = parent_->world_stamp_;
      world_stamp_ = ++last_stamp;
    }
  } else if (world_stamp_ == 0) {
    world_ = local_matrix();
    world_stamp_ = ++last_stamp;
  }
  return world_;
}

Mat4 Transform::world_to_local() const {
  const Mat4& to_world = world();
  if (inverse_stamp_ != world_stamp_) {
    inverse_ = glm::inverse(to_world);
    inverse_stamp_ = world_stamp_;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  if (!parent_) return local_position_;
  const Mat4& above = parent_->world();
  if (position_stamp_ != parent_->world_stamp_) {
    position_ = Vec3{above * Vec4{local_position_, 1.0f}};
    position_stamp_ = parent_->world_stamp_;
  }
  return position_;
}

Quat Transform::rotation() const {
  if (!parent_) return local_rotation_;
  // The rotation follows the same chain as the world matrix, so the matrix's stamp tells when it
  // must be made again.
  world();
  if (rotation_stamp_ != world_stamp_) {
    rotation_ = parent_->rotation() * local_rotation_;
    rotation_stamp_ = world_stamp_;
  }
  return rotation_;
}

Quat Transform::inverse_rotation() const {
  if (!parent_) return glm::inverse(local_rotation_);
  const Quat turned = rotation();
  if (inverse_rotation_stamp_ != world_stamp_) {
    inverse_rotation_ = glm::inverse(turned);
    inverse_rotation_stamp_ = world_stamp_;
  }
  return inverse_rotation_;
}

void Transform::set_position(Vec3 world) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
  changed();
}

void Transform::set_rotation(const Quat& world) {
  local_rotation_ = parent_ ? parent_->inverse_rotation() * world : world;
  changed();
}

Vec3 Transform::transform_point(Vec3 local) const {
  return Vec3{world() * Vec4{local, 1.0f}};
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  return Vec3{world_to_local() * Vec4{world, 1.0f}};
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
  set_rotation(remembered_look_rotation(world_target - position(), world_up));
}

}  // namespace shardsight::engine
