// Test scaffolding for the look and the dialogs: the game's own scene over the test content with
// numbered themes in place of its one, and its game controller disabled, so that it never starts
// a level or reads input while the tests work its panels.
#pragma once

#include "ManagersScene.hpp"
#include "SceneContent.hpp"
#include "StringTableFixture.hpp"
#include "engine/platform/AudioSource.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/SilentAudio.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/core/GameController.hpp"
#include "game/dialogs/CrossPromoOffer.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/look/CommonScript.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/progress/PlayerManager.hpp"
#include "scene/GameScene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shardsight::test {

// Theme n paints slot k with (n / 10, k / 10, 0.5, 0.75), so a wrong theme or slot shows; its
// sprites are named "icon n" and "buy n".
inline engine::Color NumberedColor(int theme, int slot) {
  return {static_cast<float>(theme) / 10.0f, static_cast<float>(slot) / 10.0f, 0.5f, 0.75f};
}

inline game::Theme NumberedTheme(int n) {
  game::Theme theme;
  theme.name = "theme " + std::to_string(n);
  theme.backgroundColor = NumberedColor(n, 0);
  theme.foregroundColor = NumberedColor(n, 1);
  theme.textColor = NumberedColor(n, 2);
  theme.headerButtonColor = NumberedColor(n, 3);
  theme.tutorialHandColor = NumberedColor(n, 4);
  theme.goldColor = NumberedColor(n, 5);
  theme.premiumGradientStartColor = NumberedColor(n, 6);
  theme.premiumGradientEndColor = NumberedColor(n, 7);
  theme.themeIcon =
      std::make_shared<engine::Texture>(engine::Image(1, 1), "icon " + std::to_string(n));
  theme.premiumBuyButtonSprite =
      std::make_shared<engine::Texture>(engine::Image(1, 1), "buy " + std::to_string(n));
  return theme;
}

inline std::vector<game::Theme> NumberedThemes(int count) {
  std::vector<game::Theme> themes;
  for (int n = 0; n < count; ++n) themes.push_back(NumberedTheme(n));
  return themes;
}

// Silent audio that counts the plays it starts, so a restarted music loop shows.
class CountingAudio : public engine::SilentAudio {
 public:
  explicit CountingAudio(int& starts) : starts_(starts) {}
  engine::VoiceId start(std::shared_ptr<const engine::AudioClip> clip, bool loop, float volume,
                        double now) override {
    ++starts_;
    return SilentAudio::start(std::move(clip), loop, volume, now);
  }

 private:
  int& starts_;
};

// What every look and dialog test installs and takes away again: a platform with a fresh
// preference store, the test's string table, an English device, counting silent audio, a link
// opener and an analytics sink that record; and a log catcher.
class LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.emplace(LookPlatform());
    UseMoreStarsText("[X] more stars");
  }
  void TearDown() override { platform.reset(); }

  // The platform of SetUp afresh, for a test that restarts the game (on another storage, say).
  engine::Platform LookPlatform() {
    return {
        .audio = std::make_unique<CountingAudio>(audioStarts),
        .resources = std::make_unique<SceneResources>(texts),
        .analytics = [this](const std::string& json) { analyticsEvents.push_back(json); },
        .open_url =
            [this](const std::string& url) {
              openedUrls.push_back(url);
              if (whenUrlOpened) whenUrlOpened();
              return true;
            },
        .language = "English",
    };
  }

  // Serves a string table whose "MORE_STARS" is `english`, and loads it.
  void UseMoreStarsText(const std::string& english) {
    texts = {{"localized_texts/LStrings", test_support::StringTableWithMoreStars(english)}};
    game::LocalizationManager::i().init("English");
  }

  int audioStarts = 0;
  std::vector<std::string> openedUrls;
  std::function<void()> whenUrlOpened;  // called as each link reaches the platform
  std::vector<std::string> analyticsEvents;
  TextMap texts;
  LogCatcher log;
  std::optional<engine::InstalledPlatform> platform;  // last: it uses everything above
};

class LookScene {
 public:
  static constexpr float frameTime = 1.0f / 60.0f;

  explicit LookScene(int theme_count = 3) {
    scene_.time().set_fixed_delta(frameTime);
    scene_.load([&](engine::Scene& s) {
      game_.build(s);
      camera = s.find_with_tag("MainCamera")->get_component<engine::Camera>();
      themes = &game_.managers().themes;
      player_ = &game_.managers().player;
      levels_ = &game_.managers().levels;
      // Read only when something is painted, from the first frame on.
      themes->themes = NumberedThemes(theme_count);
      trail = themes->tutorialTrail;
      effect = themes->effectMaterial;
      engine::SceneObject& audio = *s.find("Common");
      std::vector<engine::AudioSource*> sources;
      audio.get_components(sources);
      music = sources.at(0);
      effects = sources.at(1);
      common = audio.get_component<game::CommonScript>();
      menu = &game_.menu().scene_object();
      controller = &game_.controller();
      controller->set_enabled(false);
    });
  }

  void Frame() { scene_.frame(frameTime); }
  // Whole frames until at least `seconds` of game time have passed.
  void RunFor(float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += frameTime) Frame();
  }

  engine::Scene& scene() { return scene_; }
  game::PlayerManager& player() { return *player_; }
  game::LevelsManager& levels() { return *levels_; }

  engine::Camera* camera = nullptr;
  game::ThemeManager* themes = nullptr;
  engine::TrailRenderer* trail = nullptr;
  std::shared_ptr<engine::Material> effect;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effects = nullptr;
  game::CommonScript* common = nullptr;
  engine::SceneObject* menu = nullptr;
  game::GameController* controller = nullptr;

 private:
  game::PlayerManager* player_ = nullptr;
  game::LevelsManager* levels_ = nullptr;
  scene::GameScene game_{AssembledArt()};
  engine::Scene scene_;  // after the assembly, whose templates it builds from
};

}  // namespace shardsight::test
