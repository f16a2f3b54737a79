// A component that plays sound clips: one clip of its own (played, looped, stopped) and any
// number of overlapping one-shots.
//
// Plays through the installed audio back end. Disabling the component or deactivating its object
// stops everything it plays; a source that is not active refuses to play, with a warning.
#pragma once

#include "engine/platform/AudioBackEnd.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/scene/Component.hpp"

#include <memory>
#include <vector>

namespace shardsight::engine {

class AudioSource : public Component {
 public:
  struct Settings {
    std::shared_ptr<AudioClip> clip = nullptr;
    bool loop = false;
    float volume = 1.0f;
  };

  AudioSource() = default;
  explicit AudioSource(Settings settings);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Takes effect at the next play().
  void set_clip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
  bool loop() const { return loop_; }
  // Takes effect at the next play().
  void set_loop(bool loop) { loop_ = loop; }
  float volume() const { return volume_; }
  // Clamped to [0, 1]; reaches what is playing at once, one-shots keeping their own scale.
  void set_volume(float volume);

  // Plays the clip from its start, replacing its own play in progress; without a clip, nothing.
  void play();
  // Silences the clip and every one-shot of this source.
  void stop();
  // The clip or a one-shot is still sounding.
  bool is_playing() const;
  // Plays `clip` once at volume × `volume_scale`, over whatever already plays; throws
  // std::invalid_argument without a clip.
  void play_one_shot(const std::shared_ptr<AudioClip>& clip, float volume_scale = 1.0f);

 protected:
  void on_disable() override { stop(); }

 private:
  struct OneShot {
    VoiceId voice = kNoVoice;
    float scale = 1.0f;
  };

  double now() const;
  bool can_play() const;
  void forget_finished_one_shots();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  VoiceId voice_ = kNoVoice;
  std::vector<OneShot> one_shots_;
};

}  // namespace shardsight::engine
