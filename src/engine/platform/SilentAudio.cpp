// The audio back end without sound.
#include "engine/platform/SilentAudio.hpp"

#include "engine/platform/AudioClip.hpp"
#include "engine/platform/WavData.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace shardsight::engine {
namespace {

// Measures sound files and keeps a table of when each voice falls silent, so playback can be timed
// without a device. Loading a clip looks at the file's first bytes, picks the WAV or Vorbis
// measurer and stores the seconds in the clip. Starting a voice turns those seconds into an end
// time, which later queries compare with the caller's clock.
double measure_wav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  try {
    return WavData::measure(bytes);
  } catch (const std::runtime_error& e) {
    throw AudioError(path + ": cannot read the WAV sound (" + e.what() + ")");
  }
}

double measure_vorbis(const std::string& path) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  if (!vorbis) {
    throw AudioError(path + ": cannot read the Ogg Vorbis sound (decoder error " +
                     std::to_string(error) + ")");
  }
  double seconds = stb_vorbis_stream_length_in_seconds(vorbis);
  stb_vorbis_close(vorbis);
  return seconds;
}

}  // namespace

double measure_sound_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw AudioError(path + ": cannot open the sound (" + std::strerror(errno) + ")");
  char magic[12] = {};
  file.read(magic, sizeof magic);
  // A short file still reports how many bytes were read, so the count guards each comparison.
  // Bytes 4 to 7 hold the RIFF size and are not compared.
  if (file.gcount() == sizeof magic && std::memcmp(magic, "RIFF", 4) == 0 &&
      std::memcmp(magic + 8, "WAVE", 4) == 0) {
    return measure_wav(path);
  }
  if (file.gcount() >= 4 && std::memcmp(magic, "OggS", 4) == 0) return measure_vorbis(path);
  throw AudioError(path + ": not a WAV or Ogg Vorbis sound");
}

std::shared_ptr<AudioClip> SilentAudio::load_clip(const std::string& path) {
  return std::make_shared<AudioClip>(path, measure_sound_file(path));
}

VoiceId SilentAudio::start(std::shared_ptr<const AudioClip> clip, bool loop, float, double now) {
  if (!clip) return kNoVoice;
  // Forget voices that have ended, so a long run of one-shots keeps the table small.
  for (auto it = voices_.begin(); it != voices_.end();) {
    // A voice ending exactly now goes too, matching the strict comparison in playing().
    it = it->second <= now ? voices_.erase(it) : std::next(it);
  }
  // A 2.5 second clip started at 10 falls silent at 12.5; infinity keeps a loop out of the
  // clean-up until stop() erases it.
  double silent_at = loop ? std::numeric_limits<double>::infinity() : now + clip->duration();
  // Numbers count upwards and are not handed out again, so an old id does not match a newer voice.
  VoiceId voice = next_voice_++;
  voices_.emplace(voice, silent_at);
  return voice;
}

bool SilentAudio::playing(VoiceId voice, double now) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && now < it->second;
}

}  // namespace shardsight::engine
