// A ribbon behind a moving object.
#include "engine/render/TrailRenderer.hpp"

#include "engine/scene/GameTime.hpp"
#include "engine/scene/Transform.hpp"

#include <algorithm>

namespace shardsight::engine {

// Keeps the object's recent path as a list of points and turns it into a ribbon of triangles. Each
// update ages the points, drops the expired ones and adds one once the object has moved far
// enough; drawing reads the same list, oldest first, without changing it.
void TrailRenderer::on_update() {
  const float dt = time().delta();
  for (Point& p : points_) p.age += dt;
  std::erase_if(points_, [this](const Point& p) { return p.age > lifetime; });
  const Vec3 here = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, here) >= min_vertex_distance) {
    points_.push_back({here, 0.0f});
  }
}

void TrailRenderer::draw(DrawList& list) const {
  if (points_.size() < 2) return;
  const DrawState state{.shading = Shading::Multiply, .color = Color{1.0f}};
  // One quad per gap between points: 4 points give 3 quads, 6 triangles and 18 vertices.
  std::span<Vertex> out = list.add(state, (points_.size() - 1) * 2);
  auto edge = [this](std::size_t i, Vec3& left, Vec3& right, Color& color) {
    // Using the neighbours on both sides gives adjoining quads the same edge, so the ribbon bends
    // without gaps.
    const std::size_t next = std::min(i + 1, points_.size() - 1);
    const std::size_t prev = i == 0 ? 0 : i - 1;
    Vec3 along = points_[next].position - points_[prev].position;
    along.z = 0.0f;  // the camera looks along z: widen the ribbon across the screen plane
    const Vec3 across = glm::length(along) > 1e-6f ? glm::normalize(Vec3{-along.y, along.x, 0.0f})
                                                   : Vec3{0.0f, 1.0f, 0.0f};
    // With a lifetime of 0.5, age 0.25 gives t = 0.5, halfway between start and end width.
    const float t = lifetime > 0.0f ? std::clamp(points_[i].age / lifetime, 0.0f, 1.0f) : 1.0f;
    const float half = (start_width + (end_width - start_width) * t) * 0.5f;
    left = points_[i].position + across * half;
    right = points_[i].position - across * half;
    color = start_color + (end_color - start_color) * t;
  };
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    Vec3 l0, r0, l1, r1;
    Color c0, c1;
    edge(i, l0, r0, c0);
    edge(i + 1, l1, r1, c1);
    Vertex* v = &out[i * 6];
    v[0] = {l0, c0, {0, 0}};
    v[1] = {l1, c1, {0, 0}};
    v[2] = {r1, c1, {0, 0}};
    v[3] = {l0, c0, {0, 0}};
    v[4] = {r1, c1, {0, 0}};
    v[5] = {r0, c0, {0, 0}};
  }
}

}  // namespace shardsight::engine
