// A component that draws itself: trails, particles and the UI widgets.
#pragma once

#include "engine/render/DrawList.hpp"

namespace shardsight::engine {

class Drawable {
 public:
  virtual ~Drawable() = default;
  // Appends this frame's triangles in world space.
  virtual void draw(DrawList& list) const = 0;
};

}  // namespace shardsight::engine
