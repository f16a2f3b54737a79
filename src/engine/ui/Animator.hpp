// Plays named animation states on its object: scale and widget-group alpha, in game time.
//
// Every animator knows the states "Pressed" and "result"; the scene may add its own. Playing a
// state starts it over and shows its first frame at once, even while the object is hidden; it
// runs on from there whenever the object is shown. A state cut short by hiding the object ends
// at its final values, so nothing stays half-animated.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/ui/AnimationClip.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace shardsight::engine {

class Animator : public Component {
 public:
  Animator();

  void add_state(std::string name, AnimationClip clip);
  bool has_state(std::string_view name) const;

  // Starts a state from its beginning; an unknown name is logged and changes nothing.
  void play(std::string_view state);

  // The state playing, or empty when none is.
  const std::string& playing() const { return playing_; }

  float next_change() const override { return playing_.empty() ? kNoChange : 0.0f; }

 protected:
  void on_update() override;
  void on_disable() override;

 private:
  void apply(const AnimationClip& clip, float time);
  void finish();

  std::map<std::string, AnimationClip, std::less<>> states_;
  std::string playing_;
  float time_ = 0.0f;
  // The object's own scale, which the scale keys multiply; taken at the first animated frame.
  std::optional<Vec3> base_scale_;
};

}  // namespace shardsight::engine
