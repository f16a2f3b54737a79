// Position, rotation and scale of a scene object, local to its parent.
//
// World values (the matrix, its inverse, the rotation and its inverse, the position) are kept
// once asked for, and forgotten when this transform or one above it changes: a change forgets
// what this transform and everything below it kept. A kept value is made by the very same
// arithmetic as a fresh one, so it is the value a fresh computation gives. A frame that asks every
// piece of a level for its world values then costs one product per piece and no walk up the tree.
#pragma once

#include "engine/math/MatrixProducts.hpp"
#include "engine/math/Types.hpp"
#include "engine/scene/Stamp.hpp"

#include <cstdint>

namespace shardsight::engine {

class SceneObject;

class Transform {
 public:
  Vec3 local_position() const { return local_position_; }
  Quat local_rotation() const { return local_rotation_; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_position(Vec3 p);
  void set_local_rotation(const Quat& r);
  void set_local_scale(Vec3 s);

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
  Vec3 transform_point(Vec3 local) const { return engine::transform_point(world(), local); }
  Vec3 inverse_transform_point(Vec3 world) const;

  // Turns +z of this transform towards a world point, keeping +y as close to world up as it can.
  void look_at(Vec3 world_target, Vec3 world_up = {0, 1, 0});

  const Transform* parent() const { return parent_; }

  // Changes whenever local_to_world() may have changed, and no two transforms ever show the
  // same one: something made from the world matrix is still good while this stays equal.
  std::uint64_t world_stamp() const { return stamp_; }

 private:
  friend class SceneObject;
  friend class Scene;

  enum Kept : std::uint8_t {
    kWorld = 1,
    kInverse = 2,
    kRotation = 4,
    kInverseRotation = 8,
    kPosition = 16,
    kChildBasis = 32,
  };

  void set_parent(const Transform* parent) {
    parent_ = parent;
    changed();
  }
  // Forgets what this transform and everything below it kept. Whatever keeps a value has a
  // parent that keeps its world matrix, so the walk stops where nothing is kept.
  void changed();
  const Mat4& world() const {
    if (!(kept_ & kWorld)) make_world();
    return world_;
  }
  void make_world() const;

  Vec3 local_position_{0.0f};
  Quat local_rotation_ = identity_rotation;
  Vec3 local_scale_{1.0f};
  const Transform* parent_ = nullptr;
  const SceneObject* owner_ = nullptr;  // whose children lie below
  // Renewed whenever kept values are forgotten: whoever read the world matrix left it kept.
  std::uint64_t stamp_ = next_stamp();

  // What a frame asks for most comes first, next to the local values it is made from.
  mutable std::uint8_t kept_ = 0;
  mutable Vec3 position_{0.0f};
  mutable Mat4 world_{1.0f};
  mutable Quat rotation_ = identity_rotation;
  mutable Quat inverse_rotation_ = identity_rotation;
  mutable Mat4 inverse_{1.0f};
  // The turning part of the last world matrix made for a child below this one, with the local
  // rotation and scale it came from. The pieces of a picture all share one, so each of them
  // needs only its own translation column: the very columns the full product would give.
  struct ChildBasis {
    Quat rotation;
    Vec3 scale;
    Vec4 columns[3];
  };
  mutable ChildBasis child_basis_{};
};

}  // namespace shardsight::engine
