// Test scaffolding for the catalogue and progress: the "Managers" scene, a fresh preference
// store that counts its saves, fake packaged resources and a log catcher.
#pragma once

#include "engine/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/scene/Scene.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/progress/PlayerManager.hpp"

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
  std::vector<engine::Template> load_templates(std::string_view folder) override {
    ++loads[std::string(folder)];
    std::vector<engine::Template> found;
    const auto count = objects_in.find(folder);
    for (int i = 0; count != objects_in.end() && i < count->second; ++i) {
      found.push_back({.name = std::string(folder) + "#" + std::to_string(i),
                       .build = [](engine::SceneObject&) {}});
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

// A scene holding one object tagged "Managers" with a LevelsManager (packs named free0...,
// premium0...) and, unless left out, a PlayerManager after it; `more` adds to the scene while it
// loads, after the managers.
class ManagersScene {
 public:
  using Addition = std::function<void(engine::Scene&, engine::SceneObject& managers)>;

  ManagersScene(int free_packs, int premium_packs, bool with_player = true,
                const Addition& more = {}) {
    scene.load([&](engine::Scene& s) {
      auto& managers = s.create_object("Managers");
      managers.set_tag("Managers");
      levels = &managers.add_component<game::LevelsManager>();
      for (int i = 0; i < free_packs; ++i) {
        levels->freePacks.push_back(
            std::make_unique<game::FreePackData>("free" + std::to_string(i)));
      }
      for (int i = 0; i < premium_packs; ++i) {
        levels->premiumPacks.push_back(
            std::make_unique<game::PremiumPackData>("premium" + std::to_string(i)));
      }
      if (with_player) player = &managers.add_component<game::PlayerManager>();
      if (more) more(s, managers);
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
