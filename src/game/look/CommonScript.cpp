// The game's audio and its start-up hook.
#include "game/look/CommonScript.hpp"

#include "engine/platform/AudioSource.hpp"
#include "engine/scene/Scene.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/progress/PlayerManager.hpp"

#include <stdexcept>

namespace shardsight::game {
namespace {
// Plays the game's music and sound effects through one shared component, reached by a cached
// pointer. The pointer is set when a component is created or, failing that, by a search of the
// active scene on first use. Creation also collects the audio sources, which must happen before
// the start hook begins the music. Starting music and playing an effect both read the SoundsOn
// setting at the moment of the call.
CommonScript*& instance() {
  static CommonScript* cached = nullptr;
  return cached;
}
}  // namespace

CommonScript& CommonScript::i() {
  if (!instance()) {
    engine::Scene* scene = engine::Scene::active();
    engine::SceneObject* common = scene ? scene->find("Common") : nullptr;
    CommonScript* found = common ? common->get_component<CommonScript>() : nullptr;
    if (!found) throw std::logic_error("no object named Common with its CommonScript");
    instance() = found;
  }
  return *instance();
}

void CommonScript::on_create() {
  LocalizationManager::i().init(LocalizationManager::GetApplicationSystemLanguage());
  audioSource.clear();
  scene_object().get_components(audioSource);
  instance() = this;
}

void CommonScript::on_destroy() {
  // A component destroyed after a newer one was created must leave the newer one's pointer in
  // place.
  if (instance() == this) instance() = nullptr;
}

void CommonScript::on_start() {
  playMusic();
}

void CommonScript::playMusic() {
  if (!Managers::PlayerManager().SoundsOn.Value()) return;
  // Music already playing is left alone, so a second call does not restart it.
  if (audioSource.empty() || audioSource[0]->is_playing()) return;
  audioSource[0]->play();
}

void CommonScript::StopMusic() {
  // As with playMusic, a scene without music has nothing to stop.
  if (!audioSource.empty()) audioSource[0]->stop();
}

void CommonScript::playSound(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
  // A sound that failed to load was reported then; it costs only that sound.
  if (!clip || !Managers::PlayerManager().SoundsOn.Value()) return;
  // Checked after the setting, so a missing second source goes unnoticed while sounds are off.
  if (audioSource.size() < 2) {
    throw std::logic_error("the object named Common has no second audio source for the effects");
  }
  audioSource[1]->play_one_shot(clip, volume);
}

void CommonScript::CustomAnal(std::string_view _name, const engine::AnalyticsParams& _param) {
  engine::record_analytics_event(_name, _param);
}

}  // namespace shardsight::game
