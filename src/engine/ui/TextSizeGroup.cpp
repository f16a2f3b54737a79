// Sibling labels that show at one size.
#include "engine/ui/TextSizeGroup.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace shardsight::engine {

void TextSizeGroup::on_update() {
  float size = 0.0f;
  for (const Text* text : members) {
    if (!text->scene_object().active_in_hierarchy()) continue;
    const float fits = text->fitting_font_size();
    if (fits > 0.0f) size = size > 0.0f ? std::min(size, fits) : fits;
  }
  for (Text* text : members) text->max_font_size = size;
}

}  // namespace shardsight::engine
