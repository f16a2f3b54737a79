// Draws collected in order; consecutive draws with the same state merge into one call.
#pragma once

#include "engine/render/Renderer.hpp"

#include <vector>

namespace shardsight::engine {

class DrawList {
 public:
  // Room for `triangle_count` triangles under `state`, appended after everything so far.
  std::span<Vertex> add(const DrawState& state, std::size_t triangle_count);

  void add_quad(const DrawState& state, const Vec3 corners[4], const Vec2 uv_min, const Vec2 uv_max,
                Color color);

  void submit(Renderer& renderer, const Mat4& view_projection) const;
  void clear();
  bool empty() const { return runs_.empty(); }

 private:
  struct Run {
    DrawState state;
    std::size_t first;
    std::size_t count;
  };
  std::vector<Run> runs_;
  std::vector<Vertex> vertices_;
};

}  // namespace shardsight::engine
