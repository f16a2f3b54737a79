// What plays sound: the interface behind audio sources.
//
// A back end plays clips on voices. A voice is a number that stays valid after its sound ends
// (it then reports not playing), so a source can ask about a voice long gone without harm.
// Times are game seconds; a back end that mixes in real time ignores them.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace shardsight::engine {

class AudioClip;

// No voice: what start() gives when it cannot play.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

// A sound file that cannot be used; the message names the file.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AudioBackEnd {
 public:
  virtual ~AudioBackEnd() = default;

  // Throws AudioError naming the file when it cannot be read or decoded.
  virtual std::shared_ptr<AudioClip> load_clip(const std::string& path) = 0;

  // Plays `clip` from its start at `volume` (0 to 1), forever when looping. The back end keeps
  // the clip alive while it plays.
  virtual VoiceId start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                        double now) = 0;
  virtual void stop(VoiceId voice) = 0;
  virtual bool playing(VoiceId voice, double now) const = 0;
  virtual void set_volume(VoiceId voice, float volume) = 0;

  // The master gain: every voice is multiplied by it on its way to the device, the mix's
  // ceiling included, so it may be above 1 where the sounds leave headroom.
  virtual void set_output_gain(float gain) { output_gain_ = gain; }
  float output_gain() const { return output_gain_; }

 private:
  float output_gain_ = 1.0f;
};

// The back end of the installed platform (Platform.hpp).
AudioBackEnd& audio();

}  // namespace shardsight::engine
