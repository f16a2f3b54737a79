// Sound through SDL2_mixer.
#include "engine/platform/desktop/SdlMixerAudio.hpp"

#include "engine/Log.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/platform/SilentAudio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace shardsight::engine {
namespace {

// Sounds play on SDL_mixer channels, and channels_ keeps for each the voice last started there and
// its clip. Callers hold voice ids, which channel_of looks up. start takes an idle channel and
// overwrites its entry, so an older id no longer resolves: stop and set_volume then do nothing,
// and playing returns false. The output gain takes another path, through an atomic that the
// mixer's thread reads after mixing. open_audio chooses between this back end and the silent one.
constexpr int kInitialChannels = 16;

// Owns the chunk and frees it with the clip's samples; a copy would free it twice, so copying is
// deleted.
class MixSamples : public AudioClip::Samples {
 public:
  explicit MixSamples(Mix_Chunk* chunk) : chunk_(chunk) {}
  ~MixSamples() override { Mix_FreeChunk(chunk_); }
  MixSamples(const MixSamples&) = delete;
  MixSamples& operator=(const MixSamples&) = delete;
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  Mix_Chunk* chunk_;
};

// SDL_mixer's whole output, 16-bit samples, after every channel is mixed; runs on its thread.
void apply_gain(void* gain, Uint8* stream, int length) {
  // Relaxed order is enough, because no other data is published along with this one number.
  const float g = static_cast<std::atomic<float>*>(gain)->load(std::memory_order_relaxed);
  if (g == 1.0f) return;
  auto* samples = reinterpret_cast<Sint16*>(stream);
  // length counts bytes, and each sample takes two.
  for (int i = 0; i < length / 2; ++i) {
    const float scaled = std::round(static_cast<float>(samples[i]) * g);
    // Clamping keeps loud samples from wrapping round: 30000 at a gain of 1.5 is 45000 and becomes
    // 32767.
    samples[i] = static_cast<Sint16>(std::clamp(scaled, -32768.0f, 32767.0f));
  }
}

int mixer_volume(float volume) {
  // 0.5 becomes 64 of 128. The clamp matters below zero too, where Mix_Volume would merely report
  // the volume and not set it.
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlMixerAudio::SdlMixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw AudioError(SDL_GetError());
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    // Takes the error text before the shutdown calls can replace it.
    AudioError error(Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw error;
  }
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  // Worked out from the format the mixer reports, not the one requested. 44100 Hz, two channels
  // and 16 bits give 176400 bytes a second.
  bytes_per_second_ = static_cast<double>(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(kInitialChannels)));
  Mix_SetPostMix(apply_gain, &mix_gain_);
}

SdlMixerAudio::~SdlMixerAudio() {
  // The callback holds a pointer to mix_gain_, so it is unhooked first. Channels are halted before
  // their clips are let go, and the clips go before the mixer closes, since freeing a chunk
  // belongs to an open mixer.
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  channels_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlMixerAudio::load_clip(const std::string& path) {
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) throw AudioError(path + ": cannot load the sound (" + Mix_GetError() + ")");
  auto samples = std::make_unique<MixSamples>(chunk);
  // Loading converts the sound to the output format, so its byte length gives seconds: 352800
  // bytes at 176400 a second last 2.
  double duration = bytes_per_second_ > 0 ? chunk->alen / bytes_per_second_ : 0.0;
  return std::make_shared<AudioClip>(path, duration, std::move(samples));
}

VoiceId SdlMixerAudio::start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                             double) {
  if (!clip) return kNoVoice;
  const auto* samples = dynamic_cast<const MixSamples*>(clip->samples());
  // Samples made by another back end hold no chunk to play.
  if (!samples) {
    log_warning(clip->name(), "not played: the sound was loaded without the audio device");
    return kNoVoice;
  }
  int channel = free_channel();
  // The volume goes first so that the sound never starts at the channel's previous level.
  Mix_Volume(channel, mixer_volume(volume));
  if (Mix_PlayChannel(channel, samples->chunk(), loop ? -1 : 0) < 0) {
    log_warning(clip->name(), std::string{"not played: "} + Mix_GetError());
    return kNoVoice;
  }
  // Recorded only once playing has begun. The entry shares ownership of the clip, so the chunk
  // outlives the caller's own reference while it plays.
  Channel& used = channels_[static_cast<std::size_t>(channel)];
  used.voice = next_voice_++;
  used.clip = std::move(clip);
  return used.voice;
}

void SdlMixerAudio::stop(VoiceId voice) {
  int channel = channel_of(voice);
  if (channel < 0) return;
  // Halts before the entry is reset, as the reset may drop the last reference to the chunk.
  Mix_HaltChannel(channel);
  channels_[static_cast<std::size_t>(channel)] = Channel{};
}

bool SdlMixerAudio::playing(VoiceId voice, double) const {
  int channel = channel_of(voice);
  // A sound that ended by itself keeps its entry until the channel is reused, so the mixer is
  // asked as well.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerAudio::set_volume(VoiceId voice, float volume) {
  int channel = channel_of(voice);
  if (channel >= 0) Mix_Volume(channel, mixer_volume(volume));
}

void SdlMixerAudio::set_output_gain(float gain) {
  AudioBackEnd::set_output_gain(gain);
  mix_gain_.store(gain, std::memory_order_relaxed);
}

int SdlMixerAudio::channel_of(VoiceId voice) const {
  if (voice == kNoVoice) return -1;
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (channels_[i].voice == voice) return static_cast<int>(i);
  }
  return -1;
}

int SdlMixerAudio::free_channel() {
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  }
  // With every channel busy the number doubles and no sound is cut off: 16 busy channels become
  // 32, and channel 16 is returned.
  int first_new = static_cast<int>(channels_.size());
  channels_.resize(static_cast<std::size_t>(Mix_AllocateChannels(first_new * 2)));
  return first_new;
}

std::unique_ptr<AudioBackEnd> open_audio(bool headless) {
  if (headless) return std::make_unique<SilentAudio>();
  try {
    return std::make_unique<SdlMixerAudio>();
  } catch (const AudioError& e) {
    // A failed device is not fatal: the reason is logged and the silent back end takes over.
    log_info("", std::string{"no audio device ("} + e.what() + "); running without sound");
    return std::make_unique<SilentAudio>();
  }
}

}  // namespace shardsight::engine
