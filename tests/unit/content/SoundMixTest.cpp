// The sound mix as a player hears it: the assembled sounds at the volumes and moments at which
// the game plays them while a level is solved, measured against the music.
#include "ContentPaths.hpp"
#include "app/PlayBot.hpp"
#include "engine/math/Random.hpp"
#include "engine/platform/AudioClip.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/SilentAudio.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/GameController.hpp"
#include "scene/GameScene.hpp"

#include <gtest/gtest.h>
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace shardsight::content_test {
namespace {

// One start of a clip, as the game asked the back end for it.
struct Play {
  std::string path;
  bool loop;
  float volume;
  double time;
};

class RecordingAudio : public engine::SilentAudio {
 public:
  explicit RecordingAudio(std::vector<Play>& plays) : plays_(plays) {}
  engine::VoiceId start(std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume,
                        double now) override {
    plays_.push_back({clip->name(), loop, volume, now});
    return SilentAudio::start(std::move(clip), loop, volume, now);
  }

 private:
  std::vector<Play>& plays_;
};

// Every sound the game starts from its first frame until the solved level offers the way back
// to the menu, played by the play bot on a fresh install.
struct Session {
  std::vector<Play> plays;
  float output_gain = 1.0f;  // the mix's master gain, as the game set it
};

Session PlaysWhileTheFirstLevelIsSolved() {
  Session session;
  std::vector<Play>& plays = session.plays;
  const engine::InstalledPlatform platform(engine::Platform{
      .audio = std::make_unique<RecordingAudio>(plays),
      .resources = std::make_unique<engine::ContentResources>(built_content()),
      .screen = {540, 960, 160.0f},
  });
  engine::input().set_window_size(540, 960);
  engine::random().reseed(3);
  {
    scene::GameScene game(built_content());
    engine::Scene scene;
    scene.load([&game](engine::Scene& s) { game.build(s); });
    scene.time().set_fixed_delta(1.0f / 60.0f);
    app::PlayBot bot(game, 1);
    for (int frame = 0; frame < 60 * 120; ++frame) {
      engine::input().begin_frame();
      bot.feed(engine::input());
      scene.frame(1.0f / 60.0f);
      const game::GameController& c = game.controller();
      if (c.solved && c.result.btnMenu->active_in_hierarchy()) break;
    }
  }
  session.output_gain = engine::audio().output_gain();
  return session;
}

// A sound file's samples as floats, one vector a channel.
struct Sound {
  std::vector<std::vector<float>> channels;
  size_t frames() const { return channels.front().size(); }
};

// The shipped Ogg Vorbis file, decoded as the browser's back end decodes it.
Sound ReadSound(const std::string& path) {
  int channels = 0, rate = 0;
  short* samples = nullptr;
  const int frames = stb_vorbis_decode_filename(path.c_str(), &channels, &rate, &samples);
  if (frames < 0) throw std::runtime_error(path + ": not an Ogg Vorbis sound");
  if (rate != 44100) {
    std::free(samples);
    throw std::runtime_error(path + ": not at 44.1 kHz");
  }
  Sound sound;
  sound.channels.resize(static_cast<size_t>(channels));
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels; ++i)
    sound.channels[i % channels].push_back(static_cast<float>(samples[i]) / 32768.0f);
  std::free(samples);
  return sound;
}

constexpr int kRate = 44100;

double PowerDb(double power) {
  return 10.0 * std::log10(std::max(power, 1e-12));
}

double AmplitudeDb(double amplitude) {
  return 20.0 * std::log10(std::max(amplitude, 1e-6));
}

// Mean power over both ears of `frames` samples from `first`, scaled by `volume`; a looping
// sound wraps, any other is silent outside itself.
double Power(const Sound& sound, long first, long frames, double volume, bool loop) {
  const long n = static_cast<long>(sound.frames());
  double sum = 0;
  for (const std::vector<float>& channel : sound.channels) {
    for (long i = first; i < first + frames; ++i) {
      const long at = loop ? ((i % n) + n) % n : i;
      if (at < 0 || at >= n) continue;
      sum +=
          static_cast<double>(channel[static_cast<size_t>(at)]) * channel[static_cast<size_t>(at)];
    }
  }
  return sum / static_cast<double>(frames * static_cast<long>(sound.channels.size())) * volume *
         volume;
}

struct Loudest {
  double power;
  long first;  // frame where the window starts
};

// The loudest window of `seconds`, stepped by a hundredth of a second: 0.4 s is how loud a
// short sound seems, 3 s how loud the music is at any moment.
Loudest LoudestWindow(const Sound& sound, double seconds, double volume, bool loop) {
  const long window = std::lround(seconds * kRate);
  const long last = loop ? static_cast<long>(sound.frames())
                         : std::max(1L, static_cast<long>(sound.frames()) - window + 1);
  Loudest loudest{0, 0};
  for (long first = 0; first < last; first += kRate / 100) {
    const double power = Power(sound, first, window, volume, loop);
    if (power > loudest.power) loudest = {power, first};
  }
  return loudest;
}

double Peak(const Sound& sound) {
  float peak = 0;
  for (const auto& channel : sound.channels)
    for (float s : channel) peak = std::max(peak, std::abs(s));
  return peak;
}

class SoundMix : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const Session session = PlaysWhileTheFirstLevelIsSolved();
    // What reaches the ear: each sound at its source volume, then the mix's master gain.
    plays_ = session.plays;
    for (Play& p : plays_) p.volume *= session.output_gain;
    for (const Play& p : plays_)
      if (!sounds_.contains(p.path)) sounds_[p.path] = ReadSound(p.path);
    // Wherever in the loop the level happens to be solved.
    const Play& music = Played("music");
    music_power_ = LoudestWindow(SoundOf(music), 3.0, music.volume, true).power;
  }
  static void TearDownTestSuite() {
    plays_.clear();
    sounds_.clear();
  }

  // The first play of the named sound ("win" for .../sounds/win.ogg).
  static const Play& Played(const std::string& name) {
    for (const Play& p : plays_)
      if (std::filesystem::path(p.path).stem() == name) return p;
    throw std::runtime_error(name + " was never played");
  }
  static const Sound& SoundOf(const Play& p) { return sounds_.at(p.path); }

  static std::vector<Play> plays_;
  static std::map<std::string, Sound> sounds_;
  static double music_power_;  // the music's loudest 3 s
};

std::vector<Play> SoundMix::plays_;
std::map<std::string, Sound> SoundMix::sounds_;
double SoundMix::music_power_ = 0;

TEST_F(SoundMix, EveryRewardStandsAFewDecibelsOverWhatSoundsUnderIt) {
  const Play& music = Played("music");
  ASSERT_TRUE(music.loop);
  const double musicPower = music_power_;

  struct Case {
    const char* effect;
    // Earlier effects still ringing when this one sounds, besides the music.
    std::vector<const char*> under;
  };
  const Case cases[] = {
      {"solve", {}}, {"win", {}}, {"star1", {"win"}}, {"star2", {"win"}}, {"star3", {"win"}}};
  // dBFS in the mix. "loudest": the music's loudest 3 s, an effect's loudest 0.4 s; "over": the
  // effect's loudest 0.4 s against the music's loudest 3 s and what rings under it then.
  std::printf("%-6s %6s %6s %9s %7s %7s\n", "sound", "gain", "RMS", "loudest", "peak", "over");
  std::printf("%-6s %6.2f %6.1f %9.1f %7.1f\n", "music", music.volume,
              PowerDb(Power(SoundOf(music), 0, static_cast<long>(SoundOf(music).frames()),
                            music.volume, true)),
              PowerDb(musicPower), AmplitudeDb(Peak(SoundOf(music)) * music.volume));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    const Play& effect = Played(c.effect);
    const Sound& sound = SoundOf(effect);
    const Loudest loudest = LoudestWindow(sound, 0.4, effect.volume, false);
    const long window = std::lround(0.4 * kRate);
    double bed = musicPower;
    for (const char* name : c.under) {
      const Play& earlier = Played(name);
      ASSERT_LT(earlier.time, effect.time);
      const long offset = std::lround((effect.time - earlier.time) * kRate) + loudest.first;
      bed += Power(SoundOf(earlier), offset, window, earlier.volume, false);
    }
    const double over = PowerDb(loudest.power) - PowerDb(bed);
    std::printf("%-6s %6.2f %6.1f %9.1f %7.1f %+7.1f\n", c.effect, effect.volume,
                PowerDb(Power(sound, 0, static_cast<long>(sound.frames()), effect.volume, false)),
                PowerDb(loudest.power), AmplitudeDb(Peak(sound) * effect.volume), over);
    EXPECT_GE(over, 3.0) << "drowned by the music";
    EXPECT_LE(over, 10.0) << "blares over the music";
  }
}

TEST_F(SoundMix, TheMusicPlaysAtTheLevelOfOtherGames) {
  // Near -23 dBFS at its loudest, as loud as games usually play; far under it, players turn a
  // phone up to the top and other apps then blare.
  const double loudest = PowerDb(music_power_);
  EXPECT_GE(loudest, -27.0) << "too quiet";
  EXPECT_LE(loudest, -18.0) << "too loud";
}

TEST_F(SoundMix, TheMixNeverClips) {
  // The effects as they overlap, on top of the music's peak wherever the loop stands.
  const Play& music = Played("music");
  double first = 1e9, last = 0;
  for (const Play& p : plays_) {
    if (p.loop) continue;
    first = std::min(first, p.time);
    last = std::max(last, p.time + static_cast<double>(SoundOf(p).frames()) / kRate);
  }
  ASSERT_LT(first, last) << "no effect was played";
  std::vector<double> effects(static_cast<size_t>(std::lround((last - first) * kRate)) + 1, 0.0);
  for (const Play& p : plays_) {
    if (p.loop) continue;
    const Sound& sound = SoundOf(p);
    const size_t start = static_cast<size_t>(std::lround((p.time - first) * kRate));
    for (size_t i = 0; i < sound.frames() && start + i < effects.size(); ++i) {
      double mono = 0;
      for (const auto& channel : sound.channels) mono += channel[i];
      effects[start + i] += mono / static_cast<double>(sound.channels.size()) * p.volume;
    }
  }
  double peak = 0;
  for (double s : effects) peak = std::max(peak, std::abs(s));
  peak += Peak(SoundOf(music)) * music.volume;
  std::printf("mix peak, worst case: %.1f dBFS\n", AmplitudeDb(peak));
  // A decibel of room, for what lossy encoding adds to the peaks.
  EXPECT_LE(AmplitudeDb(peak), -1.0);
}

}  // namespace
}  // namespace shardsight::content_test
