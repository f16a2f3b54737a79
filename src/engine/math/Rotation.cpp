// Rotation helpers beyond Euler angles.
#include "engine/math/Rotation.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::engine {

Quat look_rotation(Vec3 forward, Vec3 up) {
  if (glm::length(forward) < 1e-6f) return identity_rotation;
  const Vec3 f = glm::normalize(forward);
  Vec3 right = glm::cross(up, f);
  if (glm::length(right) < 1e-6f) {
    // Looking straight along `up`: any perpendicular serves.
    right = glm::cross(std::abs(f.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0}, f);
  }
  right = glm::normalize(right);
  const Vec3 u = glm::cross(f, right);
  return glm::quat_cast(Mat3{right, u, f});
}

Quat slerp_clamped(const Quat& from, const Quat& to, float t) {
  return glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

float angle_between(const Quat& a, const Quat& b) {
  // atan2 of the relative turn keeps its precision near zero, where acos of a dot product does not.
  const Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.0f * std::atan2(glm::length(Vec3{r.x, r.y, r.z}), std::abs(r.w)));
}

}  // namespace shardsight::engine
