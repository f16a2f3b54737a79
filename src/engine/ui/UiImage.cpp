// An image widget.
#include "engine/ui/UiImage.hpp"

#include "engine/render/Texture.hpp"
#include "engine/ui/RectTransform.hpp"

namespace shardsight::engine {

// Draws one quad over the rectangle's world corners, tinted by the drawn colour. A missing
// rectangle or zero alpha adds nothing, and a missing sprite passes a null texture.
void UiImage::draw(DrawList& list) const {
  const RectTransform* rect = drawing_rect();
  const Color c = drawn_color();
  if (!rect || c.a <= 0.0f) return;
  const std::array<Vec3, 4> corners = rect->world_corners();
  const DrawState state{.shading = Shading::Multiply, .texture = sprite.get()};
  list.add_quad(state, corners.data(), {0.0f, 0.0f}, {1.0f, 1.0f}, c);
}

}  // namespace shardsight::engine
