// Rotation helpers beyond Euler angles.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::engine {

// The rotation that turns +z onto `forward` and +y as close to `up` as it can.
Quat look_rotation(Vec3 forward, Vec3 up = {0, 1, 0});

// Spherical interpolation along the shorter arc; the fraction is clamped to [0, 1].
Quat slerp_clamped(const Quat& from, const Quat& to, float t);

// The angle between two rotations in degrees, from 0 to 180.
float angle_between(const Quat& a, const Quat& b);

}  // namespace shardsight::engine
