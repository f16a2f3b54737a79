// Test scaffolding for the look and the dialogs: the managers with their themes, a main camera,
// the "Common" audio object, the level menu's object and a game controller that only holds the
// panels (its component stays disabled, so it never starts a level or reads input).
#pragma once

#include "ManagersScene.hpp"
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
#include "game/core/GameController.hpp"
#include "game/dialogs/CrossPromoOffer.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/look/CommonScript.hpp"
#include "game/look/ThemeManager.hpp"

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

inline std::string StringTableWithMoreStars(const std::string& english) {
  return "<stringresources><strings><string id=\"MORE_STARS\"><en>" + english +
         "</en></string></strings></stringresources>";
}

// Serves the texts a test holds as they are at each read, so that it may change them while they
// are installed.
class HeldTexts : public engine::Resources {
 public:
  explicit HeldTexts(const std::map<std::string, std::string, std::less<>>& texts)
      : texts_(texts) {}
  std::optional<std::string> load_text(std::string_view path) override {
    const auto found = texts_.find(path);
    if (found == texts_.end()) return std::nullopt;
    return found->second;
  }
  std::vector<engine::Template> load_templates(std::string_view) override { return {}; }

 private:
  const std::map<std::string, std::string, std::less<>>& texts_;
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
        .resources = std::make_unique<HeldTexts>(texts),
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
    texts = {{"localized_texts/LStrings", StringTableWithMoreStars(english)}};
    game::LocalizationManager::i().init("English");
  }

  int audioStarts = 0;
  std::vector<std::string> openedUrls;
  std::function<void()> whenUrlOpened;  // called as each link reaches the platform
  std::vector<std::string> analyticsEvents;
  std::map<std::string, std::string, std::less<>> texts;
  LogCatcher log;
  std::optional<engine::InstalledPlatform> platform;  // last: it uses everything above
};

class LookScene {
 public:
  static constexpr float frameTime = 1.0f / 60.0f;

  explicit LookScene(int theme_count = 3)
      : managers(
            1, 0, [this](engine::Scene& s, scene::ManagersParts& parts) { Build(s, parts); },
            NumberedThemes(theme_count)) {
    managers.scene.time().set_fixed_delta(frameTime);
  }

  void Frame() { managers.scene.frame(frameTime); }
  // Whole frames until at least `seconds` of game time have passed.
  void RunFor(float seconds) {
    for (float passed = 0.0f; passed < seconds; passed += frameTime) Frame();
  }

  engine::Scene& scene() { return managers.scene; }
  game::PlayerManager& player() { return *managers.player; }

  engine::Camera* camera = nullptr;
  game::ThemeManager* themes = nullptr;
  engine::TrailRenderer* trail = nullptr;
  std::shared_ptr<engine::Material> effect;
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effects = nullptr;
  game::CommonScript* common = nullptr;
  engine::SceneObject* menu = nullptr;
  game::GameController* controller = nullptr;
  // Declared last: its constructor builds the scene, which fills the fields above.
  ManagersScene managers;

 private:
  void Build(engine::Scene& s, scene::ManagersParts& parts) {
    camera = s.find_with_tag("MainCamera")->get_component<engine::Camera>();
    themes = &parts.themes;
    trail = themes->tutorialTrail;
    effect = themes->effectMaterial;

    scene::CommonParts audio =
        scene::GameScene::build_common(s, std::make_shared<engine::AudioClip>("music", 30.0));
    music = &audio.music;
    effects = &audio.effects;
    common = &audio.common;

    menu = &s.create_object("Menu");
    menu->add_component<game::CrossPromoOffer>();

    engine::SceneObject& screen = s.create_object("GameController");
    screen.set_tag("GameController");
    controller = &screen.add_component<game::GameController>();
    controller->set_enabled(false);
    auto control = [&](const char* name, bool active) {
      engine::SceneObject& object = s.create_object(name, &screen);
      object.set_active(active);
      return &object;
    };
    controller->hud.btnBack = control("Back", true);
    controller->result.btnMenu = control("MenuButton", true);
    controller->hud.btnHelp = control("Help", true);
    controller->objSettingsAndroid = control("SettingsAndroid", false);
    controller->objSettingsButton = control("SettingsButton", true);
    controller->panels.moreStars = control("MoreStars", false);
    controller->moreStarsText =
        &s.create_object("Message", controller->panels.moreStars).add_component<engine::Text>();
    controller->panels.crossPromo = control("CrossPromo", false);
    controller->panels.settings = control("Settings", false);
    controller->panels.noInternet = control("NoInternet", false);
    controller->panels.quit = control("Quit", false);
  }
};

}  // namespace shardsight::test
