// A short burst of sparks.
#include "engine/render/ParticleBurst.hpp"

#include "engine/math/Random.hpp"
#include "engine/scene/GameTime.hpp"
#include "engine/scene/Transform.hpp"

#include <cmath>

namespace shardsight::engine {

// Replaces any sparks still alive with `count` new ones, thrown from the object's position at
// random angles in the x-y plane. Each update then ages, accelerates and moves them and drops the
// expired, and draw() turns the rest into quads. Positions are in world space, so sparks already
// flying do not follow the object.
void ParticleBurst::play() {
  sparks_.clear();
  const Vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    const float angle = random().range(0.0f, glm::two_pi<float>());
    const float speed = random().range(min_speed, max_speed);
    sparks_.push_back({origin, Vec3{std::cos(angle), std::sin(angle), 0.0f} * speed, 0.0f});
  }
}

void ParticleBurst::on_update() {
  const float dt = time().delta();
  for (Spark& s : sparks_) {
    s.age += dt;
    s.velocity.y += gravity * dt;
    s.position += s.velocity * dt;
  }
  // Dropped after ageing, so that draw() never gets a negative fade from an expired spark.
  std::erase_if(sparks_, [this](const Spark& s) { return s.age >= lifetime; });
}

void ParticleBurst::draw(DrawList& list) const {
  const Color tint = material ? material->color() : Color{1.0f};
  const DrawState state{.shading = Shading::Multiply, .color = tint, .texture = texture};
  for (const Spark& s : sparks_) {
    const float fade = 1.0f - s.age / lifetime;
    // Shrinks to half the size, not to nothing: with size 0.15, `half` goes from 0.075 through
    // 0.05625 at mid-life towards 0.0375.
    const float half = size * 0.5f * (0.5f + 0.5f * fade);
    const Vec3 corners[4] = {s.position + Vec3{-half, -half, 0}, s.position + Vec3{-half, half, 0},
                             s.position + Vec3{half, half, 0}, s.position + Vec3{half, -half, 0}};
    list.add_quad(state, corners, {0, 0}, {1, 1}, Color{1.0f, 1.0f, 1.0f, fade});
  }
}

}  // namespace shardsight::engine
