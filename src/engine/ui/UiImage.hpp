// An image widget: a sprite stretched over its rectangle, or a flat colour without one.
//
// Named apart from engine::Image, the plain picture in memory that a sprite's Texture holds.
#pragma once

#include "engine/ui/Graphic.hpp"

#include <memory>

namespace shardsight::engine {

class Texture;

class UiImage : public Graphic {
 public:
  // Shared between every widget that shows it; none draws `color` alone.
  std::shared_ptr<const Texture> sprite;

  void draw(DrawList& list) const override;
};

}  // namespace shardsight::engine
