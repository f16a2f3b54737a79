// Position, rotation and scale of a scene object, local to its parent.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::engine {

class Transform {
 public:
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) { local_position_ = p; }
  void set_local_rotation(const Quat& r) { local_rotation_ = r; }
  void set_local_scale(Vec3 s) { local_scale_ = s; }

  // World-space values, through every parent.
  Vec3 position() const;
  Quat rotation() const;
  void set_position(Vec3 world);
  void set_rotation(const Quat& world);

  Mat4 local_matrix() const;
  Mat4 local_to_world() const;
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;

  // Turns +z of this transform towards a world point, keeping +y as close to world up as it can.
  void look_at(Vec3 world_target, Vec3 world_up = {0, 1, 0});

  const Transform* parent() const { return parent_; }

 private:
  friend class SceneObject;
  friend class Scene;

  Vec3 local_position_{0.0f};
  Quat local_rotation_ = identity_rotation;
  Vec3 local_scale_{1.0f};
  const Transform* parent_ = nullptr;
};

}  // namespace shardsight::engine
