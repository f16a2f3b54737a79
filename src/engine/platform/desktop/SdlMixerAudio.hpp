// Sound through SDL2_mixer: clips decoded into memory, one mixer channel per voice.
//
// Platform: any SDL2 audio driver (PulseAudio, PipeWire or ALSA on Linux; `SDL_AUDIODRIVER=disk`
// writes the mixed samples to a file, which tests use to hear what played). Limits: one instance
// at a time, since SDL_mixer's state is global; clips must be loaded by this back end to play on
// it; channels grow when every one is busy. Depends on SDL2 and SDL2_mixer (WAV and Ogg Vorbis).
#pragma once

#include "engine/platform/AudioBackEnd.hpp"

#include <atomic>
#include <memory>
#include <vector>

namespace shardsight::engine {

class SdlMixerAudio : public AudioBackEnd {
 public:
  // Opens the audio device; throws AudioError with SDL's reason when none opens.
  SdlMixerAudio();
  ~SdlMixerAudio() override;
  SdlMixerAudio(const SdlMixerAudio&) = delete;
  SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

  std::shared_ptr<AudioClip> load_clip(const std::string& path) override;
  VoiceId start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                double now) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice, double now) const override;
  void set_volume(VoiceId voice, float volume) override;
  void set_output_gain(float gain) override;

 private:
  struct Channel {
    VoiceId voice = kNoVoice;
    std::shared_ptr<const AudioClip> clip;  // kept alive while the mixer reads it
  };

  int channel_of(VoiceId voice) const;
  int free_channel();

  std::vector<Channel> channels_;
  VoiceId next_voice_ = kNoVoice + 1;
  double bytes_per_second_ = 0.0;
  std::atomic<float> mix_gain_{1.0f};  // read by the mixer's own thread
};

// The back end of a run: silence when headless; otherwise the audio device, or, when none
// opens, silence and the one line "no audio device (<reason>); running without sound".
std::unique_ptr<AudioBackEnd> open_audio(bool headless);

}  // namespace shardsight::engine
