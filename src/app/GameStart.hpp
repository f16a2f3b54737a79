// The start-up both entry points share: the run seeded, the platform's common back ends
// described, the game's scene built and the frame loop's hooks.
//
// An entry point calls describe_run(), adds its own back ends (storage, sound, links, the
// analytics sink) to the description, installs it, opens its window or canvas and then makes a
// StartedGame, whose hooks it hands to its frame loop.
#pragma once

#include "app/Options.hpp"
#include "app/PlayBot.hpp"
#include "engine/platform/FrameHooks.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/GameScene.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace shardsight::app {

// Seeds the run's randomness (--seed, else at random) and describes the platform's parts that
// come from the options and the content folder: the resources and the language.
engine::Platform describe_run(const Options& options, const std::filesystem::path& content);

// The game's scene, built from the content on the installed platform, and the play bot of
// --autoplay.
class StartedGame {
 public:
  // Builds the scene at once.
  StartedGame(const std::filesystem::path& content, const Options& options);
  // Readies the build, whose steps build_next() runs one at a time.
  struct InSteps {};
  StartedGame(const std::filesystem::path& content, const Options& options, InSteps);

  // Runs the next step of the build; false once the scene is built and the bot ready, when
  // there was none left to run. A page runs one step a task, so that none holds it up for long.
  bool build_next();

  // Each frame feeds the input first from `feed` (the desktop's input script), then from the
  // bot; going to the background saves the preferences.
  engine::FrameHooks frame_hooks(std::function<void(std::uint64_t frame)> feed = {});

  scene::GameScene& game() { return game_; }
  engine::Scene& scene() { return scene_; }
  const std::optional<PlayBot>& bot() const { return bot_; }

 private:
  scene::GameScene game_;  // outlives the scene, whose templates build from it
  engine::Scene scene_;
  std::optional<engine::SceneLoad> load_;
  std::optional<int> autoplay_;
  BotInput autoplay_input_;
  std::optional<PlayBot> bot_;
};

}  // namespace shardsight::app
