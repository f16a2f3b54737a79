// The audio back end without sound, the null twin: for tests, --headless runs and machines
// where no device opens. Depends on nothing of a platform, so it is the same on every one.
//
// It still reads and measures every clip (so a broken sound file shows up in headless runs too)
// and keeps time the way a real device would, in game time: a looping voice plays until stopped,
// a single play ends after the clip's duration. Game logic that asks "is the music playing"
// therefore behaves the same with and without sound.
#pragma once

#include "engine/platform/AudioBackEnd.hpp"

#include <map>

namespace shardsight::engine {

class SilentAudio : public AudioBackEnd {
 public:
  std::shared_ptr<AudioClip> load_clip(const std::string& path) override;
  VoiceId start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                double now) override;
  void stop(VoiceId voice) override { voices_.erase(voice); }
  bool playing(VoiceId voice, double now) const override;
  void set_volume(VoiceId, float) override {}

 private:
  std::map<VoiceId, double> voices_;  // voice to the game time at which it falls silent
  VoiceId next_voice_ = kNoVoice + 1;
};

// Seconds of sound in a WAV or Ogg Vorbis file, from its header; throws AudioError naming the file.
double measure_sound_file(const std::string& path);

}  // namespace shardsight::engine
