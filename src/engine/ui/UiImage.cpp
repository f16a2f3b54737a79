// An image widget.
#include "engine/ui/UiImage.hpp"

#include "engine/render/Texture.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <array>

namespace shardsight::engine {

// Draws a single stretched quad, or a grid of up to nine when a sprite is sliced on at least one
// axis. Without a sprite the slice is ignored.
void UiImage::draw(DrawList& list) const {
  const RectTransform* rect = drawing_rect();
  const Color c = drawn_color();
  if (!rect || c.a <= 0.0f) return;
  const DrawState state{.shading = Shading::Multiply, .texture = sprite.get()};
  if (!sprite || (slice.x <= 0.0f && slice.y <= 0.0f)) {
    const std::array<Vec3, 4> corners = rect->world_corners();
    list.add_quad(state, corners.data(), {0.0f, 0.0f}, {1.0f, 1.0f}, c);
    return;
  }
  const Rect r = rect->rect();
  const float half = std::min(r.width, r.height) * 0.5f;
  // Held to half the shorter side so that opposite corners never overlap. A 100 by 40 rectangle
  // with slice_units 30 gets corners of 20, so its columns are 20, 60 and 20 wide.
  const float corner = slice_units > 0.0f ? std::min(slice_units, half) : half;
  // Three columns and three rows, in the rectangle's units and in the sprite's (v down).
  const float xs[4] = {r.x, r.x + corner, r.max().x - corner, r.max().x};
  const float ys[4] = {r.y, r.y + corner, r.max().y - corner, r.max().y};
  const float us[4] = {0.0f, slice.x, 1.0f - slice.x, 1.0f};
  // Runs from 1 to 0 because y grows upward while v grows downward: row 0 is the bottom one.
  const float vs[4] = {1.0f, 1.0f - slice.y, slice.y, 0.0f};
  const Mat4 to_world = rect->transform().local_to_world();
  auto world = [&to_world](float x, float y) { return Vec3{to_world * Vec4{x, y, 0.0f, 1.0f}}; };
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const float x0 = xs[column], x1 = xs[column + 1], y0 = ys[row], y1 = ys[row + 1];
      // Skips strips without area, such as the middle row of that 100 by 40 rectangle, where both
      // corners meet at 20.
      if (x1 <= x0 || y1 <= y0) continue;
      const Vec3 corners[4] = {world(x0, y0), world(x0, y1), world(x1, y1), world(x1, y0)};
      list.add_quad(state, corners, {us[column], vs[row + 1]}, {us[column + 1], vs[row]}, c);
    }
  }
}

}  // namespace shardsight::engine
