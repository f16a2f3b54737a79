// Plays named animation states on its object.
#include "engine/ui/Animator.hpp"

#include "engine/Log.hpp"
#include "engine/scene/GameTime.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/WidgetGroup.hpp"

namespace shardsight::engine {

// Finds a clip by its state name and drives it with the frame time. Starting a state applies its
// first frame, each update moves the clock on, and finishing writes the end values and clears the
// name, so an empty name means idle. The lookups by playing name rely on states being added or
// replaced but never removed.
Animator::Animator() {
  states_.emplace("Pressed", AnimationClip::pressed());
  states_.emplace("result", AnimationClip::result());
}

void Animator::add_state(std::string name, AnimationClip clip) {
  states_.insert_or_assign(std::move(name), std::move(clip));
}

bool Animator::has_state(std::string_view name) const {
  return states_.find(name) != states_.end();
}

void Animator::play(std::string_view state) {
  const auto found = states_.find(state);
  if (found == states_.end()) {
    log_warning(scene_object().name(), "no animation state \"" + std::string{state} + "\"");
    return;
  }
  playing_ = found->first;
  time_ = 0.0f;
  apply(found->second, 0.0f);
}

void Animator::apply(const AnimationClip& clip, float time) {
  if (!clip.scale.empty()) {
    // Taken once and then kept, so a state restarted halfway multiplies the original scale and not
    // the one already shrunk.
    if (!base_scale_) base_scale_ = transform().local_scale();
    transform().set_local_scale(*base_scale_ * AnimationClip::sample(clip.scale, time));
  }
  if (!clip.alpha.empty()) {
    auto* group = scene_object().get_component<WidgetGroup>();
    if (!group) group = &scene_object().add_component<WidgetGroup>();
    group->alpha = AnimationClip::sample(clip.alpha, time);
  }
}

void Animator::finish() {
  const AnimationClip& clip = states_.find(playing_)->second;
  // Sampling at the clip's length lands on the last keys' values, however far the frame overshot
  // the end.
  apply(clip, clip.length());
  playing_.clear();
}

void Animator::on_update() {
  if (playing_.empty()) return;
  time_ += time().delta();
  const AnimationClip& clip = states_.find(playing_)->second;
  if (time_ >= clip.length()) {
    finish();
  } else {
    apply(clip, time_);
  }
}

void Animator::on_disable() {
  if (!playing_.empty()) finish();
}

}  // namespace shardsight::engine
