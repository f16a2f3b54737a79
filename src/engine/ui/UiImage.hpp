// An image widget: a sprite stretched over its rectangle, or a flat colour without one.
//
// A sliced image keeps its sprite's corners round however its rectangle stretches (nine-slice):
// the sprite's outer `slice` share on each side (of its width across, of its height up and down)
// holds its corners and edges, drawn `slice_units` across; its middle stretches.
//
// Named apart from engine::Image, the plain picture in memory that a sprite's Texture holds.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/ui/Graphic.hpp"

#include <memory>

namespace shardsight::engine {

class Texture;

class UiImage : public Graphic {
 public:
  // Shared between every widget that shows it; none draws `color` alone.
  std::shared_ptr<const Texture> sprite;
  // Nothing sliced at {0, 0}.
  Vec2 slice{0.0f};
  // How large the corners are drawn; 0 makes them half the rectangle's shorter side, a pill's
  // round ends. Never more than half the rectangle.
  float slice_units = 0.0f;

  void draw(DrawList& list) const override;
};

}  // namespace shardsight::engine
