// Sibling labels that show at one size.
#include "engine/ui/TextSizeGroup.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace shardsight::engine {

// Takes the smallest of the sizes the shown members would get uncapped, so a max_font_size written
// earlier does not feed back into the result. A member answering 0 draws nothing and is passed
// over: 30, 0 and 24 give 24.
float TextSizeGroup::shared_size() const {
  float size = 0.0f;
  for (const Text* text : members) {
    if (!text->scene_object().active_in_hierarchy()) continue;
    const float fits = text->fitting_font_size();
    if (fits > 0.0f) size = size > 0.0f ? std::min(size, fits) : fits;
  }
  return size;
}

float TextSizeGroup::next_change() const {
  const float size = shared_size();
  const bool due = std::any_of(members.begin(), members.end(),
                               [size](const Text* text) { return text->max_font_size != size; });
  return due ? 0.0f : kNoChange;
}

void TextSizeGroup::on_update() {
  const float size = shared_size();
  // Hidden members are written too: next_change compares every member, so one left out would keep
  // a frame due.
  for (Text* text : members) text->max_font_size = size;
}

}  // namespace shardsight::engine
