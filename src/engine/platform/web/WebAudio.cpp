// Sound in the browser through the Web Audio API.
#include "engine/platform/web/WebAudio.hpp"

#include "engine/Log.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/platform/SilentAudio.hpp"
#include "engine/platform/VorbisHeader.hpp"
#include "engine/platform/WavData.hpp"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// The page's sound. No audio context exists until the player's first gesture (a context made
// before one is only suspended, and browsers warn about it); clips are kept as audio buffers, which
// need none, and voices started before it, or before their buffer is decoded, wait in `voices`
// without a source. Hidden or left, the page suspends its context; shown again, it resumes it.
// clang-format off
EM_JS(int, web_audio_open, (), {
  const Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !window.AudioBuffer) return 0;
  const audio = {
    context : null,
    master : null,
    gain : 1,
    buffers : new Map(),
    decoding : new Set(),  // buffers the browser is still decoding
    decoders : new Map(),  // an offline context per sample rate, which decodes without a gesture
    voices : new Map(),
    hidden : document.visibilityState == "hidden",
  };
  Module.shardsightAudio = audio;
  audio.begin = (id, voice) => {
    if (!audio.buffers.has(voice.buffer)) return;  // it starts once decoded
    const source = audio.context.createBufferSource();
    source.buffer = audio.buffers.get(voice.buffer);
    source.loop = voice.loop;
    voice.gain = audio.context.createGain();
    voice.gain.gain.value = voice.volume;
    source.connect(voice.gain).connect(audio.master);
    source.onended = () => audio.voices.delete(id);
    voice.source = source;
    source.start();
  };
  // Browsers open the sound on a gesture only: these events are gestures when the browser says so.
  const wake = () => {
    if (audio.hidden || (navigator.userActivation && !navigator.userActivation.isActive)) return;
    if (!audio.context) {
      audio.context = new Context();
      audio.master = audio.context.createGain();
      audio.master.gain.value = audio.gain;
      audio.master.connect(audio.context.destination);
      audio.voices.forEach((voice, id) => audio.begin(id, voice));
    } else if (audio.context.state == "suspended") {
      audio.context.resume();
    }
  };
  audio.wake = wake;
  for (const name of [ "pointerdown", "pointerup", "mousedown", "touchend", "keydown", "click" ]) {
    window.addEventListener(name, wake, {capture : true, passive : true});
  }
  const away = () => {
    audio.hidden = true;
    if (audio.context && audio.context.state == "running") audio.context.suspend();
  };
  const back = () => {
    audio.hidden = false;
    if (audio.context && audio.context.state == "suspended") audio.context.resume();
  };
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState == "hidden") {
      away();
    } else {
      back();
    }
  });
  window.addEventListener("pagehide", away);
  window.addEventListener("pageshow", () => {
    if (document.visibilityState != "hidden") back();
  });
  return 1;
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_close, (), {
  const audio = Module.shardsightAudio;
  if (!audio) return;
  if (audio.context) audio.context.close();
  Module.shardsightAudio = null;
});
// clang-format on

// clang-format off
EM_JS(int, web_audio_running, (), {
  const audio = Module.shardsightAudio;
  return audio && audio.context && audio.context.state == "running" ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_buffer,
      (int id, int channels, int frames, int rate, const float* planar), {
        const audio = Module.shardsightAudio;
        const buffer = new AudioBuffer({numberOfChannels : channels, length : frames, sampleRate : rate});
        for (let channel = 0; channel < channels; ++channel) {
          // The pointer is a byte address and HEAPF32 counts in floats of four bytes, hence the
          // shift. With planar at 4096 and 100 frames, channel 0 starts at index 1024 and channel
          // 1 at 1124. copyToChannel copies the samples, so the caller may free its vector after
          // the call.
          const start = (planar >> 2) + channel * frames;
          buffer.copyToChannel(HEAPF32.subarray(start, start + frames), channel);
        }
        audio.buffers.set(id, buffer);
      });
// clang-format on

// Hands the bytes of an Ogg Vorbis file to the browser, which decodes them on a thread of its
// own; voices of the buffer that wait for it start once it is there.
// clang-format off
EM_JS(void, web_audio_decode, (int id, const char* bytes, int size, int rate, const char* name), {
  const audio = Module.shardsightAudio;
  const file = UTF8ToString(name);
  if (!audio.decoders.has(rate)) audio.decoders.set(rate, new OfflineAudioContext(1, 1, rate));
  audio.decoding.add(id);
  audio.decoders.get(rate).decodeAudioData(HEAPU8.slice(bytes, bytes + size).buffer).then(
    (buffer) => {
      if (!audio.decoding.delete(id)) return;  // released meanwhile
      audio.buffers.set(id, buffer);
      if (!audio.context) return;
      audio.voices.forEach((voice, key) => {
        if (voice.buffer == id && !voice.source) audio.begin(key, voice);
      });
    },
    (error) => {
      audio.decoding.delete(id);
      console.warn("shardsight: warning: " + file + ": the browser cannot decode the sound (" +
                   error + "); it stays silent");
    });
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_release, (int id), {
  if (!Module.shardsightAudio) return;
  Module.shardsightAudio.buffers.delete(id);
  Module.shardsightAudio.decoding.delete(id);
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_start, (int voice, int buffer, int loop, float volume), {
  const audio = Module.shardsightAudio;
  const playing = {buffer : buffer, loop : loop != 0, volume : volume, source : null, gain : null};
  audio.voices.set(voice, playing);
  if (audio.context) audio.begin(voice, playing);
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_stop, (int voice), {
  const audio = Module.shardsightAudio;
  const playing = audio.voices.get(voice);
  if (!playing) return;
  audio.voices.delete(voice);
  if (!playing.source) return;
  playing.source.onended = null;
  playing.source.stop();
  playing.source.disconnect();
});
// clang-format on

// clang-format off
EM_JS(int, web_audio_playing, (int voice), {
  return Module.shardsightAudio.voices.has(voice) ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_volume, (int voice, float volume), {
  const playing = Module.shardsightAudio.voices.get(voice);
  if (!playing) return;
  playing.volume = volume;
  if (playing.gain) playing.gain.gain.value = volume;
});
// clang-format on

// clang-format off
EM_JS(void, web_audio_gain, (float gain), {
  const audio = Module.shardsightAudio;
  audio.gain = gain;
  if (audio.master) audio.master.gain.value = gain;
});
// clang-format on

class WebSamples : public AudioClip::Samples {
 public:
  explicit WebSamples(int id) : id_(id) {}
  // The page's buffer lives as long as this object. Copying is deleted because two owners would
  // release one id twice.
  ~WebSamples() override { web_audio_release(id_); }
  WebSamples(const WebSamples&) = delete;
  WebSamples& operator=(const WebSamples&) = delete;
  int id() const { return id_; }

 private:
  int id_;
};

// A decoded sound on its way to the page. The samples lie channel by channel, since an audio
// buffer is filled one channel at a time.
struct Decoded {
  int channels = 0;
  int rate = 0;
  std::vector<float> planar;  // one channel after the other
  // Frames per channel: 200 floats in two channels are 100 frames. The test keeps an empty Decoded
  // from dividing by zero.
  int frames() const { return channels > 0 ? static_cast<int>(planar.size()) / channels : 0; }
};

// Reorders samples from frame by frame to channel by channel: stereo L0 R0 L1 R1 becomes L0 L1 R0
// R1. For frame 1 of channel 0 it reads index 2 and writes index 1. The channel count must be at
// least 1, as it divides the size.
Decoded planar_of(const std::vector<float>& interleaved, int channels, int rate) {
  Decoded decoded{channels, rate, std::vector<float>(interleaved.size())};
  const std::size_t frames = interleaved.size() / channels;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    for (int channel = 0; channel < channels; ++channel) {
      decoded.planar[channel * frames + frame] = interleaved[frame * channels + channel];
    }
  }
  return decoded;
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw AudioError(path + ": cannot open the sound");
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Keeps the low 31 bits, so the id fits the int that the page's functions take and is not
// negative. Each call about a voice must go through here, or the page would look under another
// key.
int to_js(VoiceId voice) {
  return static_cast<int>(voice & 0x7FFFFFFF);
}

}  // namespace

WebAudio::WebAudio() {
  if (!web_audio_open()) throw AudioError("the browser has no Web Audio");
}

WebAudio::~WebAudio() {
  web_audio_close();
}

std::shared_ptr<AudioClip> WebAudio::load_clip(const std::string& path) {
  static int next_buffer = 1;
  const std::string bytes = read_file(path);
  if (bytes.starts_with("OggS")) {
    VorbisHeader header;
    try {
      header = read_vorbis_header(bytes);
    } catch (const std::runtime_error& e) {
      throw AudioError(path + ": cannot read the Ogg Vorbis sound (" + e.what() + ")");
    }
    if (header.seconds <= 0.0) return std::make_shared<AudioClip>(path, 0.0);
    const int id = next_buffer++;
    web_audio_decode(id, bytes.data(), static_cast<int>(bytes.size()), header.rate, path.c_str());
    return std::make_shared<AudioClip>(path, header.seconds, std::make_unique<WebSamples>(id));
  }
  if (!bytes.starts_with("RIFF") || bytes.size() < 12 || bytes.substr(8, 4) != "WAVE") {
    throw AudioError(path + ": not a WAV or Ogg Vorbis sound");
  }
  Decoded decoded;
  try {
    const WavData wav = WavData::decode(bytes);
    decoded = planar_of(wav.samples, wav.channels, wav.sample_rate);
  } catch (const std::runtime_error& e) {
    throw AudioError(path + ": cannot read the WAV sound (" + e.what() + ")");
  }
  if (decoded.frames() == 0) {
    return std::make_shared<AudioClip>(path, 0.0);  // nothing to hear, and nothing to make
  }
  const int id = next_buffer++;
  web_audio_buffer(id, decoded.channels, decoded.frames(), decoded.rate, decoded.planar.data());
  return std::make_shared<AudioClip>(path, static_cast<double>(decoded.frames()) / decoded.rate,
                                     std::make_unique<WebSamples>(id));
}

// A new voice goes to one of two places: held_back_, where it is silent and only its end time
// counts, or the page, which plays it or keeps it waiting. The other methods look for it in the
// same two places.
VoiceId WebAudio::start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                        double now) {
  if (!clip) return kNoVoice;
  // Null both for a clip without samples and for one whose samples belong to another back end.
  const auto* samples = dynamic_cast<const WebSamples*>(clip->samples());
  // Silent plays get no ended event, so those whose time has passed are swept out here, or the map
  // would grow with each one.
  for (auto it = held_back_.begin(); it != held_back_.end();) {
    it = it->second <= now ? held_back_.erase(it) : std::next(it);
  }
  const VoiceId voice = next_voice_++;
  // A loop goes to the page even while the context is not running, and is heard once it runs. A
  // single play is held back instead and stays silent even if the context starts during its
  // length.
  if (!samples || (!loop && !web_audio_running())) {
    // An empty clip also lacks samples but has no length, so it brings no warning.
    if (!samples && clip->duration() > 0.0) {
      log_warning(clip->name(), "not played: the sound was loaded without the audio device");
    }
    // Started at 10.0 with a clip of 1.5 seconds, the voice counts as playing until just before
    // 11.5.
    held_back_.emplace(voice, now + clip->duration());
    return voice;
  }
  web_audio_start(to_js(voice), samples->id(), loop ? 1 : 0, std::clamp(volume, 0.0f, 1.0f));
  return voice;
}

// A held-back voice is unknown to the page, so erasing it is enough. Stopping a voice that has
// already ended does nothing.
void WebAudio::stop(VoiceId voice) {
  if (held_back_.erase(voice) == 0 && voice != kNoVoice) web_audio_stop(to_js(voice));
}

// The page drops a voice when its source ends, so being in its map means playing. A loop never
// ends by itself and counts until stopped, also while it waits for the first gesture.
bool WebAudio::playing(VoiceId voice, double now) const {
  if (auto held = held_back_.find(voice); held != held_back_.end()) return now < held->second;
  return voice != kNoVoice && web_audio_playing(to_js(voice)) != 0;
}

// The page ignores this for a held-back voice; a waiting loop remembers the value and begins with
// it.
void WebAudio::set_volume(VoiceId voice, float volume) {
  if (voice != kNoVoice) web_audio_volume(to_js(voice), std::clamp(volume, 0.0f, 1.0f));
}

// The page stores the gain even without a context, so one set before the first gesture still
// holds. Unlike a voice's volume, it is not clamped here.
void WebAudio::set_output_gain(float gain) {
  AudioBackEnd::set_output_gain(gain);
  web_audio_gain(gain);
}

std::unique_ptr<AudioBackEnd> open_web_audio() {
  try {
    return std::make_unique<WebAudio>();
  } catch (const AudioError& e) {
    log_info("", std::string{e.what()} + "; running without sound");
    return std::make_unique<SilentAudio>();
  }
}

}  // namespace shardsight::engine
