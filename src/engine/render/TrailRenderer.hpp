// A ribbon behind a moving object, fading from its start colour at the head to its end colour.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {

class TrailRenderer : public Component, public Drawable {
 public:
  float lifetime = 0.5f;  // seconds a point lasts
  float start_width = 0.2f;
  float end_width = 0.0f;
  Color start_color{1.0f};
  Color end_color{1.0f, 1.0f, 1.0f, 0.0f};
  float min_vertex_distance = 0.05f;

  // Drops every point: the next frame starts a new ribbon where the object is.
  void clear() { points_.clear(); }
  std::size_t point_count() const { return points_.size(); }
  // A ribbon fades as its points age; a lone point draws nothing.
  float next_change() const override { return points_.size() > 1 ? 0.0f : kNoChange; }

  void draw(DrawList& list) const override;

 protected:
  void on_update() override;

 private:
  struct Point {
    Vec3 position;
    float age;
  };
  std::vector<Point> points_;  // oldest first
};

}  // namespace shardsight::engine
