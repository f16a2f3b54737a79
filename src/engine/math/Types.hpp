// The engine's value types: vectors, quaternions and colours are glm's.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace shardsight::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat3 = glm::mat3;
using Mat4 = glm::mat4;

// Four floats from 0 to 1.
using Color = glm::vec4;

inline constexpr Quat identity_rotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace shardsight::engine
