// Draws collected in order; consecutive draws with the same state merge into one call.
#include "engine/render/DrawList.hpp"

namespace shardsight::engine {

std::span<Vertex> DrawList::add(const DrawState& state, std::size_t triangle_count) {
  const std::size_t first = vertices_.size();
  vertices_.resize(first + triangle_count * 3);
  if (!runs_.empty() && runs_.back().state == state) {
    runs_.back().count += triangle_count * 3;
  } else {
    runs_.push_back({state, first, triangle_count * 3});
  }
  return {vertices_.data() + first, triangle_count * 3};
}

void DrawList::add_quad(const DrawState& state, const Vec3 corners[4], const Vec2 uv_min,
                        const Vec2 uv_max, Color color) {
  // Corners run bottom-left, top-left, top-right, bottom-right; v grows downwards in the image.
  const Vec2 uv[4] = {{uv_min.x, uv_max.y}, uv_min, {uv_max.x, uv_min.y}, uv_max};
  std::span<Vertex> v = add(state, 2);
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i = 0; i < 6; ++i) v[i] = {corners[order[i]], color, uv[order[i]]};
}

void DrawList::submit(Renderer& renderer, const Mat4& view_projection) const {
  for (const Run& run : runs_) {
    renderer.draw(view_projection, run.state, {vertices_.data() + run.first, run.count});
  }
}

void DrawList::clear() {
  runs_.clear();
  vertices_.clear();
}

}  // namespace shardsight::engine
