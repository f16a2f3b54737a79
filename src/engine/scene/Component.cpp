// Behaviour attached to a scene object.
#include "engine/scene/Component.hpp"

#include "engine/scene/Scene.hpp"

namespace shardsight::engine {

// Gives a component access to its surroundings: transform, scene, clock and routines are all
// reached through object_, which must be set before these calls.
Transform& Component::transform() const {
  return object_->transform();
}

Scene& Component::scene() const {
  return object_->scene();
}

const GameTime& Component::time() const {
  return object_->scene().time();
}

void Component::set_enabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before creation only the flag changes; afterwards the scene re-evaluates the component at
  // once.
  if (created_) scene().refresh(*this, object_->active_in_hierarchy());
}

RoutineHandle Component::start_routine(Routine routine) {
  return scene().routines().start(std::move(routine), *this);
}

void Component::stop_all_routines() {
  scene().routines().stop_all(*this);
}

}  // namespace shardsight::engine
