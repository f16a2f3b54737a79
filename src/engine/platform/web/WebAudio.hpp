// Sound in the browser through the Web Audio API: clips decoded into audio buffers, one buffer
// source and gain node per voice.
//
// Platform: the web build (emscripten). Browsers keep sound off until the player first touches,
// clicks or types, so the audio context is made only then; until then (and while the page is
// hidden, when the context is suspended) a single play is kept silent and ends after its clip's
// length, as the silent back end does, so no burst of old sounds follows, while a looping voice
// (the music) waits and starts with that touch. Ogg Vorbis is decoded by the browser, away from
// the page's thread (decodeAudioData of an offline context, which needs no gesture): a clip knows
// its length at once from its header, and a voice started before its buffer is ready waits for
// it. Limits: PCM and float WAVs (WavData, decoded here) and Ogg Vorbis; clips must be loaded by
// this back end to play on it. Depends on emscripten's EM_JS.
#pragma once

#include "engine/platform/AudioBackEnd.hpp"

#include <map>
#include <memory>

namespace shardsight::engine {

class WebAudio : public AudioBackEnd {
 public:
  // Readies the page's sound, whose context waits for a gesture; throws AudioError when the browser
  // has no Web Audio.
  WebAudio();
  ~WebAudio() override;
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  std::shared_ptr<AudioClip> load_clip(const std::string& path) override;
  VoiceId start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                double now) override;
  void stop(VoiceId voice) override;
  bool playing(VoiceId voice, double now) const override;
  void set_volume(VoiceId voice, float volume) override;
  void set_output_gain(float gain) override;

 private:
  std::map<VoiceId, double> held_back_;  // silent single plays: game time at which they end
  VoiceId next_voice_ = kNoVoice + 1;
};

// The back end of a web run: Web Audio, or silence with one line when the browser has none.
std::unique_ptr<AudioBackEnd> open_web_audio();

}  // namespace shardsight::engine
