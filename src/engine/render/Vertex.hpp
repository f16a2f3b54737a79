// The one vertex layout every draw uses: world position, colour and texture coordinate.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::engine {

struct Vertex {
  Vec3 position;
  Color color;
  Vec2 uv;
};

}  // namespace shardsight::engine
