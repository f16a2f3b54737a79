// The game's audio and its start-up hook: music on source 0, effects on source 1, the
// localisation started at creation, and the analytics hook.
#pragma once

#include "engine/platform/Analytics.hpp"
#include "engine/scene/Component.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace shardsight::engine {
class AudioClip;
class AudioSource;
}  // namespace shardsight::engine

namespace shardsight::game {

class CommonScript : public engine::Component {
 public:
  // The singleton, found on the object named "Common".
  static CommonScript& i();

  // Every audio source on this object, in order: 0 plays the music, 1 the effects.
  std::vector<engine::AudioSource*> audioSource;

  void playMusic();
  void StopMusic();
  // Once on the effects source, only while sounds are on; overlapping is fine.
  void playSound(const std::shared_ptr<engine::AudioClip>& clip, float volume);
  // Reports an event; this game keeps no analytics service, so it only reaches the events log.
  void CustomAnal(std::string_view _name, const engine::AnalyticsParams& _param);

 protected:
  void on_create() override;
  void on_start() override;
  void on_destroy() override;
};

}  // namespace shardsight::game
