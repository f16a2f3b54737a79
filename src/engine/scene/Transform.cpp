// Position, rotation and scale of a scene object, local to its parent.
#include "engine/scene/Transform.hpp"

#include "engine/math/Rotation.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace shardsight::engine {

Mat4 Transform::local_matrix() const {
  Mat4 m = glm::translate(Mat4{1.0f}, local_position_);
  m *= glm::mat4_cast(local_rotation_);
  return glm::scale(m, local_scale_);
}

Mat4 Transform::local_to_world() const {
  return parent_ ? parent_->local_to_world() * local_matrix() : local_matrix();
}

Vec3 Transform::position() const {
  return parent_ ? parent_->transform_point(local_position_) : local_position_;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_position(Vec3 world) {
  local_position_ = parent_ ? parent_->inverse_transform_point(world) : world;
}

void Transform::set_rotation(const Quat& world) {
  local_rotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 Transform::transform_point(Vec3 local) const {
  return Vec3{local_to_world() * Vec4{local, 1.0f}};
}

Vec3 Transform::inverse_transform_point(Vec3 world) const {
  return Vec3{glm::inverse(local_to_world()) * Vec4{world, 1.0f}};
}

void Transform::look_at(Vec3 world_target, Vec3 world_up) {
  set_rotation(look_rotation(world_target - position(), world_up));
}

}  // namespace shardsight::engine
