// Euler angles in degrees.
#include "engine/math/Euler.hpp"

#include <cmath>

namespace shardsight::engine {

// Converts between Euler angles in degrees and quaternions, and folds angles into a single turn.
// rotation_to_euler() takes apart what euler_to_rotation() builds, so the product order in one and
// the matrix elements read in the other must change together.
float wrap_degrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a < 0.0f) a += 360.0f;
  // Adding 360 to a tiny negative angle rounds to 360 itself.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Quat euler_to_rotation(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat rx = glm::angleAxis(r.x, Vec3{1, 0, 0});
  const Quat ry = glm::angleAxis(r.y, Vec3{0, 1, 0});
  const Quat rz = glm::angleAxis(r.z, Vec3{0, 0, 1});
  return ry * rx * rz;
}

Vec3 rotation_to_euler(const Quat& rotation) {
  const Mat3 m = glm::mat3_cast(glm::normalize(rotation));
  // glm is column-major: m[column][row].
  auto at = [&m](int row, int column) { return m[column][row]; };
  const float m12 = at(1, 2);
  float x, y, z;
  if (std::abs(m12) < 0.99999f) {
    x = std::asin(-m12);
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Within about 0.26 degrees of a pole, y and z turn about nearly the same line, so only their
    // combination can be read and y takes all of it.
    x = m12 < 0.0f ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.0f;
  }
  return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
          wrap_degrees(glm::degrees(z))};
}

Quat turn_in_world(const Quat& rotation, Vec3 degrees) {
  return euler_to_rotation(degrees) * rotation;
}

}  // namespace shardsight::engine
