// Sound through SDL_mixer, heard through SDL's disk driver; falling back to silence.
#include "engine/platform/desktop/SdlMixerAudio.hpp"

#include "TempFiles.hpp"
#include "WavFile.hpp"
#include "engine/Log.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/platform/SilentAudio.hpp"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::StartsWith;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = SDL_getenv(name)) old_ = old;
    SDL_setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      SDL_setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::vector<std::int16_t> read_samples(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
    auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(lo | (hi << 8));
  }
  return samples;
}

}  // namespace

TEST(SdlMixerAudio, APlayedClipReachesTheDeviceAtItsVolumeTimesTheOutputGain) {
  struct Case {
    float volume;
    float output_gain;
    double peak;  // of full scale
  };
  // A gain past the mix's headroom saturates at full scale instead of wrapping around.
  const Case cases[] = {{0.5f, 1.0f, 0.4}, {0.25f, 2.5f, 0.5}, {1.0f, 2.5f, 1.0}};
  const shardsight::test::Tone tone{.sample_rate = 44100, .seconds = 0.1, .amplitude = 0.8};
  const std::string wav = shardsight::test::temp_path("tone.wav");
  shardsight::test::write_wav(wav, tone);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.volume << ", gain " << c.output_gain);
    const std::string raw = shardsight::test::temp_path("disk-audio.raw");
    std::remove(raw.c_str());
    {
      ScopedEnv driver("SDL_AUDIODRIVER", "disk");
      ScopedEnv file("SDL_DISKAUDIOFILE", raw);
      SdlMixerAudio audio;
      audio.set_output_gain(c.output_gain);
      auto clip = audio.load_clip(wav);
      EXPECT_NEAR(clip->duration(), tone.seconds, 1e-3);
      VoiceId voice = audio.start(clip, false, c.volume, 0.0);
      ASSERT_NE(voice, kNoVoice);
      // The disk driver mixes in real time; waiting is bounded so a stuck mixer fails the test.
      for (int waited = 0; audio.playing(voice, 0.0) && waited < 5000; waited += 10) SDL_Delay(10);
      EXPECT_FALSE(audio.playing(voice, 0.0));
    }
    // The device mixes 16-bit stereo at 44100 Hz.
    std::vector<std::int16_t> samples = read_samples(raw);
    std::size_t first = samples.size();
    std::size_t last = 0;
    int peak = 0;
    int jump = 0;  // the largest step from one sample of a channel to its next
    for (std::size_t i = 0; i < samples.size(); ++i) {
      int magnitude = std::abs(static_cast<int>(samples[i]));
      if (magnitude > 100) {
        first = std::min(first, i);
        last = i;
      }
      peak = std::max(peak, magnitude);
      if (i >= 2) jump = std::max(jump, std::abs(samples[i] - samples[i - 2]));
    }
    ASSERT_LT(first, samples.size()) << "only silence in " << samples.size() << " samples";
    EXPECT_NEAR(peak, c.peak * 32767, 0.05 * 32767);
    // A 440 Hz tone moves at most an eighth of full scale a sample, even at twice full scale;
    // a sample wrapped around jumps across the whole range.
    EXPECT_LT(jump, 32767 / 4);
    const double heard_seconds = static_cast<double>(last - first) / 2 / 44100;
    EXPECT_NEAR(heard_seconds, tone.seconds, 0.01);
  }
}

TEST(SdlMixerAudio, WithoutADeviceTheRunGoesOnSilentlySayingSoOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::vector<std::string> lines;
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  std::unique_ptr<AudioBackEnd> audio = open_audio(false);
  set_log_sink(std::move(previous));
  EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], StartsWith("shardsight: info: no audio device ("));
  EXPECT_THAT(lines[0], EndsWith("); running without sound"));
}

TEST(SdlMixerAudio, HeadlessRunsAreSilentWithoutAWord) {
  std::vector<std::string> lines;
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  std::unique_ptr<AudioBackEnd> audio = open_audio(true);
  set_log_sink(std::move(previous));
  EXPECT_NE(dynamic_cast<SilentAudio*>(audio.get()), nullptr);
  EXPECT_TRUE(lines.empty());
}

TEST(SdlMixerAudio, AClipLoadedWithoutTheDeviceIsNotPlayedOnIt) {
  const std::string raw = shardsight::test::temp_path("disk-audio-unused.raw");
  const std::string wav = shardsight::test::temp_path("silent-tone.wav");
  shardsight::test::write_wav(wav, {});
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", raw);
  SilentAudio silent;
  auto clip = silent.load_clip(wav);
  SdlMixerAudio audio;
  std::vector<std::string> lines;
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  EXPECT_EQ(audio.start(clip, false, 1.0f, 0.0), kNoVoice);
  set_log_sink(std::move(previous));
  EXPECT_THAT(lines, ElementsAre("shardsight: warning: " + wav +
                                 ": not played: the sound was loaded without the audio device"));
}
