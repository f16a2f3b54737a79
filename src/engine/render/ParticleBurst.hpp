// A short burst of sparks that plays whenever its object is shown: the solve and star effects.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"

#include <memory>
#include <vector>

namespace shardsight::engine {

class Texture;

class ParticleBurst : public Component, public Drawable {
 public:
  int count = 24;
  float lifetime = 0.8f;
  float min_speed = 1.0f;
  float max_speed = 3.0f;
  float size = 0.15f;
  float gravity = -2.0f;
  // Tints every spark: the theme's effect material.
  std::shared_ptr<Material> material;
  const Texture* texture = nullptr;

  void play();
  std::size_t alive() const { return sparks_.size(); }
  float next_change() const override { return sparks_.empty() ? kNoChange : 0.0f; }

  void draw(DrawList& list) const override;

 protected:
  void on_enable() override { play(); }
  void on_update() override;

 private:
  struct Spark {
    Vec3 position;
    Vec3 velocity;
    float age;
  };
  std::vector<Spark> sparks_;
};

}  // namespace shardsight::engine
