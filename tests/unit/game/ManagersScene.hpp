// Test scaffolding for the catalogue and progress: the scene assembly's managers, a fresh
// preference store that counts its saves, fake packaged resources and a log catcher.
#pragma once

#include "engine/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/catalogue/Catalogue.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/progress/PlayerManager.hpp"
#include "scene/GameScene.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::test {

// Keeps what the saves handed over, merged, and counts the saves.
class CountingStorage : public engine::PreferenceStorage {
 public:
  explicit CountingStorage(int& saves) : saves_(saves) {}
  engine::PreferenceEntries load() override { return stored_; }
  std::optional<engine::PreferenceEntries> save(const engine::PreferenceChanges& changes) override {
    ++saves_;
    engine::merge_changes(stored_, changes);
    return stored_;
  }

 private:
  int& saves_;
  engine::PreferenceEntries stored_;
};

// Every folder holds `objects_in[folder]` templates (none when not listed), named "<folder>#i".
class FakeResources : public engine::Resources {
 public:
  std::map<std::string, int, std::less<>> objects_in;
  std::map<std::string, int, std::less<>> loads;
  std::optional<std::string> catalogue;

  std::optional<std::string> load_text(std::string_view path) override {
    return path == "catalogue" ? catalogue : std::nullopt;
  }
  engine::FolderTemplates load_templates(std::string_view folder, std::size_t count) override {
    ++loads[std::string(folder)];
    engine::FolderTemplates found;
    const auto held = objects_in.find(folder);
    const int objects = held == objects_in.end() ? 0 : held->second;
    for (int i = 0; i < objects; ++i) {
      const std::string name = std::string(folder) + "#" + std::to_string(i);
      if (found.templates.size() < count) {
        found.templates.push_back({.name = name, .build = [](engine::SceneObject&) {}});
      } else if (++found.unread <= engine::kUnreadNamesKept) {
        found.unread_names.push_back(name);
      }
    }
    return found;
  }
};

class LogCatcher {
 public:
  LogCatcher() {
    previous_ = engine::set_log_sink(
        [this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  }
  ~LogCatcher() { engine::set_log_sink(std::move(previous_)); }
  std::vector<std::string> lines;

 private:
  engine::LogSink previous_;
};

// The scene assembly's camera and managers (packs named free0..., premium0..., and `themes`),
// with the tutorial trail the theme manager paints, which the game screen holds in the whole
// scene; `more` adds to the scene while it loads, after them.
class ManagersScene {
 public:
  using Addition = std::function<void(engine::Scene&, scene::ManagersParts&)>;

  ManagersScene(int free_packs, int premium_packs, const Addition& more = {},
                std::vector<game::Theme> themes = {game::Theme{}}) {
    scene.load([&](engine::Scene& s) {
      game::Catalogue catalogue;
      for (int i = 0; i < free_packs; ++i) {
        catalogue.freePacks.push_back(
            std::make_unique<game::FreePackData>("free" + std::to_string(i)));
      }
      for (int i = 0; i < premium_packs; ++i) {
        catalogue.premiumPacks.push_back(
            std::make_unique<game::PremiumPackData>("premium" + std::to_string(i)));
      }
      scene::GameScene::build_camera(s);
      scene::ManagersParts parts = scene::GameScene::build_managers(
          s, std::move(catalogue), std::move(themes),
          std::make_shared<engine::Material>(engine::Shading::Multiply, "effect"));
      parts.themes.tutorialTrail =
          &s.create_object("Tutorial Hand").add_component<engine::TrailRenderer>();
      levels = &parts.levels;
      player = &parts.player;
      if (more) more(s, parts);
    });
  }

  // Runs the first frame, where the components start.
  void start() { scene.frame(1.0f / 60.0f); }

  game::FreePackData& free(int pack) const { return *levels->freePacks[pack]; }
  game::PremiumPackData& premium(int pack) const { return *levels->premiumPacks[pack]; }

  engine::Scene scene;
  game::LevelsManager* levels = nullptr;
  game::PlayerManager* player = nullptr;
};

}  // namespace shardsight::test
