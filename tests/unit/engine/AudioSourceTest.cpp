// Audio sources and the silent back end: playing in game time, one-shots, volumes, bad files.
#include "engine/platform/AudioSource.hpp"

#include "TempFiles.hpp"
#include "WavFile.hpp"
#include "engine/Log.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/SilentAudio.hpp"
#include "engine/scene/Scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Remembers what a source asked of it; every voice plays until stopped.
class RecordingAudio : public AudioBackEnd {
 public:
  std::shared_ptr<AudioClip> load_clip(const std::string& path) override {
    // Nothing is read from disk, so tests can use names of files that do not exist.
    return std::make_shared<AudioClip>(path, 1.0);
  }
  VoiceId start(std::shared_ptr<const AudioClip> clip, bool loop, float volume,
                double now) override {
    // Voices count up from 1, which makes the numbers in the expected journal predictable.
    VoiceId voice = next_++;
    // std::to_string writes six decimals, hence "0.500000" in the expected lines.
    journal->push_back("start " + std::to_string(voice) + " " + clip->name() +
                       (loop ? " loop" : "") + " at " + std::to_string(volume) +
                       " t=" + std::to_string(now));
    live.insert_or_assign(voice, true);
    return voice;
  }
  void stop(VoiceId voice) override {
    journal->push_back("stop " + std::to_string(voice));
    live.erase(voice);
  }
  bool playing(VoiceId voice, double) const override { return live.contains(voice); }
  void set_volume(VoiceId voice, float volume) override {
    journal->push_back("volume " + std::to_string(voice) + " " + std::to_string(volume));
  }

  // Belongs to the test, because the back end itself is moved into the Platform and is then out of
  // the test's reach. It must be set before the first start, stop or volume call and must outlive
  // the back end.
  std::vector<std::string>* journal = nullptr;
  std::map<VoiceId, bool> live;

 private:
  VoiceId next_ = 1;
};

std::string wav_path(const std::string& name, double seconds) {
  std::string path = shardsight::test::temp_path(name + ".wav");
  shardsight::test::write_wav(path, {.sample_rate = 22050, .seconds = seconds});
  return path;
}

class AudioSourcePlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time moves in steps of 0.1 s, so the moments given to run_until are multiples of that. Its
    // small tolerance stops rounding in the summed time from adding a frame.
    scene.time().set_fixed_delta(0.1f);
    scene.load([&](Scene& s) {
      object = &s.create_object("Common");
      source = &object->add_component<AudioSource>();
    });
  }

  // Runs frames until the scene's game time reaches `seconds`.
  void run_until(double seconds) {
    while (scene.time().time() < seconds - 1e-6) scene.frame(0.0f);
  }

  // Declared before the scene and therefore destroyed after it.
  const InstalledPlatform silent_;  // outlives the scene's sources
  Scene scene;
  SceneObject* object = nullptr;
  AudioSource* source = nullptr;
};

}  // namespace

TEST(SilentAudio, MeasuresTheDurationOfWavFiles) {
  struct Case {
    shardsight::test::Tone tone;
  };
  // The cases vary rate and channel count because duration counts frames, not samples: 80 frames
  // at 8000 Hz are 0.01 s, and a stereo file must not come out twice as long.
  const Case cases[] = {
      {{.sample_rate = 22050, .channels = 1, .seconds = 0.25}},
      {{.sample_rate = 44100, .channels = 2, .seconds = 1.5}},
      {{.sample_rate = 8000, .channels = 1, .seconds = 0.01}},
  };
  SilentAudio audio;
  for (const auto& c : cases) {
    std::string path = shardsight::test::temp_path("measure.wav");
    shardsight::test::write_wav(path, c.tone);
    EXPECT_NEAR(audio.load_clip(path)->duration(), c.tone.seconds, 1e-3)
        << c.tone.sample_rate << " Hz, " << c.tone.channels << " channels";
  }
}

TEST(SilentAudio, RefusesFilesThatAreNotSoundsNamingThem) {
  std::string text_file = shardsight::test::temp_path("not-a-sound.wav");
  // The temporary stream closes at the end of the statement, so the text is on disk before
  // load_clip opens the file.
  std::ofstream(text_file) << "just some text, long enough for a header";
  std::string broken_wav = shardsight::test::temp_path("broken.wav");
  {
    // The RIFF and WAVE marks are right, but no usable chunk follows, so the file is recognised as
    // WAV and then fails to decode. The zero bytes rule out writing it as a C string; sizeof - 1
    // leaves off only the terminator.
    const char header[] = "RIFF\x04\x00\x00\x00WAVEjunk";
    std::ofstream(broken_wav, std::ios::binary).write(header, sizeof header - 1);
  }
  std::string missing = shardsight::test::temp_path("missing.ogg");
  struct Case {
    std::string path;
    // Compared as a part of the message. The text for the broken WAV stops at the bracket, leaving
    // the decoder's own reason open.
    std::string message;
  };
  const Case cases[] = {
      {text_file, text_file + ": not a WAV or Ogg Vorbis sound"},
      {broken_wav, broken_wav + ": cannot read the WAV sound ("},
      {missing, missing + ": cannot open the sound (No such file or directory)"},
  };
  SilentAudio audio;
  for (const auto& c : cases) {
    // Written out instead of EXPECT_THROW because the message is checked too. An exception of
    // another type is not caught and fails the test.
    try {
      audio.load_clip(c.path);
      ADD_FAILURE() << c.path << " loaded";
    } catch (const AudioError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(AudioClipLoad, ABrokenFileCostsOnlyThatSoundWithOneLine) {
  const InstalledPlatform silent;
  std::vector<std::string> lines;
  // The sink writes into the local lines, so the earlier one is put back before the test ends.
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  std::string missing = shardsight::test::temp_path("no-such-sound.wav");
  // AudioClip::load turns the back end's AudioError into one log line and a null pointer, so
  // callers get no exception.
  EXPECT_EQ(AudioClip::load(missing), nullptr);
  // A good file after the bad one still loads and adds no line.
  EXPECT_NE(AudioClip::load(wav_path("good", 0.1)), nullptr);
  set_log_sink(std::move(previous));
  EXPECT_THAT(lines, ElementsAre("shardsight: error: " + missing +
                                 ": cannot open the sound (No such file or directory)"));
}

TEST_F(AudioSourcePlay, ALoopingSourcePlaysUntilStopped) {
  source->set_clip(AudioClip::load(wav_path("music", 0.2)));
  source->set_loop(true);
  EXPECT_FALSE(source->is_playing());
  source->play();
  // 5 s is 25 times the clip's length, so only looping can keep it playing.
  run_until(5.0);
  EXPECT_TRUE(source->is_playing());
  source->stop();
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourcePlay, ASinglePlayEndsAfterTheClipInGameTime) {
  source->set_clip(AudioClip::load(wav_path("jingle", 0.25)));
  // Starting at 1.0 shows that the end counts from play() and not from time zero: 1.0 + 0.25 =
  // 1.25, which lies between the two checks at 1.2 and 1.3.
  run_until(1.0);
  source->play();
  run_until(1.2);
  EXPECT_TRUE(source->is_playing());
  run_until(1.3);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourcePlay, OneShotsOverlapAndTheSourcePlaysUntilTheLastEnds) {
  auto win = AudioClip::load(wav_path("win", 0.45));
  auto star = AudioClip::load(wav_path("star", 0.15));
  // Sounds until 0.45. The star starts at 0.4 and ends at 0.55, so at 0.5 it alone keeps the
  // source playing, and at 0.6 nothing does.
  source->play_one_shot(win, 0.15f);
  run_until(0.4);
  source->play_one_shot(star, 0.1f);
  run_until(0.5);  // the first has ended, the second still sounds
  EXPECT_TRUE(source->is_playing());
  run_until(0.6);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourcePlay, PlayingWithoutAClipDoesNothingAndAOneShotWithoutOneThrows) {
  source->play();
  EXPECT_FALSE(source->is_playing());
  // The clip is an argument here, so a null one is a caller's mistake, unlike a source that simply
  // has no clip set.
  EXPECT_THROW(source->play_one_shot(nullptr, 1.0f), std::invalid_argument);
}

TEST_F(AudioSourcePlay, DeactivatingTheObjectStopsItsSound) {
  source->set_clip(AudioClip::load(wav_path("music", 0.2)));
  source->set_loop(true);
  source->play();
  // Gives the source two voices, a loop and a one-shot, and both have to stop.
  source->play_one_shot(source->clip(), 1.0f);
  object->set_active(false);
  // Switched on again before the check, which shows that the sound was ended and does not resume.
  object->set_active(true);
  EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourcePlay, AnInactiveSourceRefusesToPlayWithAWarning) {
  source->set_clip(AudioClip::load(wav_path("music", 0.2)));
  // Only the component is disabled; its object stays active, and that is enough to refuse.
  source->set_enabled(false);
  std::vector<std::string> lines;
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  source->play();
  set_log_sink(std::move(previous));
  EXPECT_FALSE(source->is_playing());
  EXPECT_THAT(lines, ElementsAre("shardsight: warning: Common: cannot play a sound on an "
                                 "inactive audio source"));
}

TEST_F(AudioSourcePlay, VolumesReachTheBackEndScaledForOneShots) {
  std::vector<std::string> journal;
  auto recording = std::make_unique<RecordingAudio>();
  // The journal is declared before the platform that holds the back end, so it is destroyed after
  // it.
  recording->journal = &journal;
  const InstalledPlatform recorded(Platform{.audio = std::move(recording)});
  auto music = audio().load_clip("music.ogg");
  auto win = audio().load_clip("win.wav");

  source->set_clip(music);
  source->set_loop(true);
  source->set_volume(0.5f);
  source->play();
  // The one-shot's own volume is multiplied by the source's: 0.5 x 0.5 = 0.25.
  source->play_one_shot(win, 0.5f);
  // Reaches both live voices: voice 1 goes to 1.0, and voice 2 keeps its share, 1.0 x 0.5 = 0.5.
  source->set_volume(2.0f);  // clamped
  // The old voice is stopped before the new one starts: "stop 1", then "start 3".
  source->play();            // replaces its own play, not the one-shot
  // Unlike play(), stop() ends the one-shots too, after the source's own voice. No frame has run,
  // so every start is at t=0.
  source->stop();
  EXPECT_THAT(journal,
              ElementsAre("start 1 music.ogg loop at 0.500000 t=0.000000",
                          "start 2 win.wav at 0.250000 t=0.000000", "volume 1 1.000000",
                          "volume 2 0.500000", "stop 1",
                          "start 3 music.ogg loop at 1.000000 t=0.000000", "stop 3", "stop 2"));
  EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST(AudioSourceSettings, StartFromDesignatedDefaults) {
  // Built without a scene or object, since only the settings are read.
  AudioSource plain;
  EXPECT_EQ(plain.clip(), nullptr);
  EXPECT_FALSE(plain.loop());
  EXPECT_FLOAT_EQ(plain.volume(), 1.0f);
  AudioSource music(AudioSource::Settings{.loop = true, .volume = 0.4f});
  EXPECT_TRUE(music.loop());
  EXPECT_FLOAT_EQ(music.volume(), 0.4f);
}
