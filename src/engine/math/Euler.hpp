// Euler angles in degrees, composed and read back one way everywhere.
//
// Composition: R = Ry(y) * Rx(x) * Rz(z), so z turns first, then x, then y, about fixed axes.
// Read-back: x = asin(-m12), y = atan2(m02, m22), z = atan2(m10, m11) with m[row][column];
// at the poles z = 0 and y = atan2(-m20, m00). Every angle comes back in [0, 360).
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::engine {

Quat euler_to_rotation(Vec3 degrees);
Vec3 rotation_to_euler(const Quat& rotation);

// Turns a rotation about the world axes: the turn is applied after the existing rotation.
Quat turn_in_world(const Quat& rotation, Vec3 degrees);

// An angle folded into [0, 360).
float wrap_degrees(float degrees);

}  // namespace shardsight::engine
