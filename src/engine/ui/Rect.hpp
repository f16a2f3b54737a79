// An axis-aligned rectangle in a UI rectangle's own space: corner and size.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::engine {

struct Rect {
  float x = 0.0f;  // left edge
  float y = 0.0f;  // bottom edge
  float width = 0.0f;
  float height = 0.0f;

  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges included, so a point on the border of two touching rectangles hits both.
  bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

}  // namespace shardsight::engine
