// A group of widgets faded together.
#include "engine/ui/WidgetGroup.hpp"

#include "engine/scene/SceneObject.hpp"

namespace shardsight::engine {

// Walks from the object up to the root, multiplying as it goes: groups at 0.5 and 0.4 give 0.2.
// Disabled groups are skipped, and no groups gives 1.
float WidgetGroup::alpha_at(const SceneObject& object) {
  float alpha = 1.0f;
  for (const SceneObject* o = &object; o; o = o->parent()) {
    for (std::size_t i = 0; i < o->component_count(); ++i) {
      const auto* group = dynamic_cast<const WidgetGroup*>(&o->component(i));
      if (group && group->enabled()) alpha *= group->alpha;
    }
  }
  return alpha;
}

}  // namespace shardsight::engine
