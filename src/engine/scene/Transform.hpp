// Position, rotation and scale of a scene object, local to its parent.
//
// The world matrix, its inverse and the world rotation are kept between calls: each is made
// again only when this transform or one above it changed since, by the very same arithmetic, so a
// kept value is the value a fresh computation gives. A frame that asks every piece of a level
// for its world values then costs one product per piece instead of one per ancestor.
#pragma once

#include "engine/math/Types.hpp"

#include <cstdint>

namespace shardsight::engine {

class Transform {
 public:
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p) {
    local_position_ = p;
    changed();
  }
  void set_local_rotation(const Quat& r) {
    local_rotation_ = r;
    changed();
  }
  void set_local_scale(Vec3 s) {
    local_scale_ = s;
    changed();
  }

  // World-space values, through every parent.
  Vec3 position() const;
  Quat rotation() const;
  // The inverse of rotation().
  Quat inverse_rotation() const;
  void set_position(Vec3 world);
  void set_rotation(const Quat& world);

  Mat4 local_matrix() const;
  Mat4 local_to_world() const { return world(); }
  // The inverse of local_to_world().
  Mat4 world_to_local() const;
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;

  // Turns +z of this transform towards a world point, keeping +y as close to world up as it can.
  void look_at(Vec3 world_target, Vec3 world_up = {0, 1, 0});

  const Transform* parent() const { return parent_; }

 private:
  friend class SceneObject;
  friend class Scene;

  void set_parent(const Transform* parent) {
    parent_ = parent;
    changed();
  }
  // Forgets what was kept; whatever lies below sees it through the stamps.
  void changed() {
    world_stamp_ = 0;
    position_stamp_ = 0;
  }
  // Brings the kept world matrix up to date with this transform and every one above it.
  const Mat4& world() const;

  Vec3 local_position_{0.0f};
  Quat local_rotation_ = identity_rotation;
  Vec3 local_scale_{1.0f};
  const Transform* parent_ = nullptr;

  // Every kept world matrix has a stamp of its own (0: none kept); a child keeps the stamp of the
  // parent matrix it was made from, and the stamps its inverse and rotations were made for; the
  // world position keeps the stamp of the parent matrix it was made with.
  mutable Mat4 world_{1.0f};
  mutable std::uint64_t world_stamp_ = 0;
  mutable std::uint64_t parent_stamp_ = 0;
  mutable Mat4 inverse_{1.0f};
  mutable std::uint64_t inverse_stamp_ = 0;
  mutable Quat rotation_ = identity_rotation;
  mutable std::uint64_t rotation_stamp_ = 0;
  mutable Quat inverse_rotation_ = identity_rotation;
  mutable std::uint64_t inverse_rotation_stamp_ = 0;
  mutable Vec3 position_{0.0f};
  mutable std::uint64_t position_stamp_ = 0;
};

}  // namespace shardsight::engine
