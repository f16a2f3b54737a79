// A component that plays sound clips.
#include "engine/platform/AudioSource.hpp"

#include "engine/Log.hpp"
#include "engine/scene/GameTime.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <stdexcept>

namespace shardsight::engine {

// Tracks one voice for the source's own clip and a list of voices for its one-shots, all started
// on the installed back end at the current game time. Starting either kind goes through
// can_play(), while stop() and set_volume() reach both kinds. The constructor sets the volume
// through the setter so that it is clamped too.
AudioSource::AudioSource(Settings settings)
    : clip_(std::move(settings.clip)), loop_(settings.loop) {
  set_volume(settings.volume);
}

void AudioSource::set_volume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  AudioBackEnd& back_end = audio();
  if (voice_ != kNoVoice) back_end.set_volume(voice_, volume_);
  // Each one-shot keeps its own scale, so at volume 0.5 a shot of scale 0.5 sounds at 0.25.
  for (const auto& shot : one_shots_) back_end.set_volume(shot.voice, volume_ * shot.scale);
}

void AudioSource::play() {
  if (!clip_ || !can_play()) return;
  AudioBackEnd& back_end = audio();
  if (voice_ != kNoVoice) back_end.stop(voice_);
  // When the back end cannot play, this stores kNoVoice, which the other methods skip.
  voice_ = back_end.start(clip_, loop_, volume_, now());
}

void AudioSource::stop() {
  AudioBackEnd& back_end = audio();
  if (voice_ != kNoVoice) back_end.stop(voice_);
  voice_ = kNoVoice;
  for (const auto& shot : one_shots_) back_end.stop(shot.voice);
  one_shots_.clear();
}

bool AudioSource::is_playing() const {
  const AudioBackEnd& back_end = audio();
  double t = now();
  if (voice_ != kNoVoice && back_end.playing(voice_, t)) return true;
  return std::any_of(one_shots_.begin(), one_shots_.end(),
                     [&](const OneShot& shot) { return back_end.playing(shot.voice, t); });
}

void AudioSource::play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume_scale) {
  if (!clip) {
    throw std::invalid_argument("play_one_shot on '" + scene_object().name() + "' without a clip");
  }
  if (!can_play()) return;
  // Ended voices are dropped here, before each new shot, so the list does not grow with every
  // sound played.
  forget_finished_one_shots();
  float scale = std::clamp(volume_scale, 0.0f, 1.0f);
  VoiceId voice = audio().start(clip, false, volume_ * scale, now());
  // A shot that did not start is not kept, so every listed voice is a real one.
  if (voice != kNoVoice) one_shots_.push_back(OneShot{.voice = voice, .scale = scale});
}

double AudioSource::now() const {
  return time().time();
}

bool AudioSource::can_play() const {
  if (enabled() && scene_object().active_in_hierarchy()) return true;
  log_warning(scene_object().name(), "cannot play a sound on an inactive audio source");
  return false;
}

void AudioSource::forget_finished_one_shots() {
  const AudioBackEnd& back_end = audio();
  double t = now();
  one_shots_.erase(
      std::remove_if(one_shots_.begin(), one_shots_.end(),
                     [&](const OneShot& shot) { return !back_end.playing(shot.voice, t); }),
      one_shots_.end());
}

}  // namespace shardsight::engine
