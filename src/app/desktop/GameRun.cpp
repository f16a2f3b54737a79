// One run of the game: the platform set up from the options, the scene built, frames run.
#include "app/desktop/GameRun.hpp"

#include "app/PlayBot.hpp"
#include "app/SaveLog.hpp"
#include "app/StateDump.hpp"
#include "engine/Log.hpp"
#include "engine/math/Random.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/AudioBackEnd.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/platform/DeviceLanguage.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/ScriptPlayer.hpp"
#include "engine/platform/desktop/SqlitePreferenceStorage.hpp"
#include "engine/platform/desktop/SdlMixerAudio.hpp"
#include "engine/platform/desktop/SdlRunner.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/GameScene.hpp"

#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <random>
#include <system_error>

namespace shardsight::app {
namespace {

std::filesystem::path executable_dir() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : self.parent_path();
}

// Saves live in the data folder; without one the run plays from memory and says so.
void install_store(const Options& options) {
  const std::string dir = options.data_dir.empty()
                              ? default_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
                              : options.data_dir;
  if (dir.empty()) {
    engine::log_warning("saves",
                        "no data folder (set HOME or use --data-dir); progress is not kept");
    engine::install_preferences(std::make_unique<engine::PreferenceStore>());
    return;
  }
  std::unique_ptr<engine::PreferenceStorage> storage =
      std::make_unique<engine::SqlitePreferenceStorage>(dir);
  // Crash tests learn from it which saves had returned when they killed the process.
  if (const char* log = std::getenv("SHARDSIGHT_SAVE_LOG"); log && *log) {
    storage = std::make_unique<SaveLogStorage>(std::move(storage), log);
  }
  engine::install_preferences(std::make_unique<engine::PreferenceStore>(std::move(storage)));
}

}  // namespace

std::filesystem::path find_content_dir(const Options& options) {
  if (!options.content_dir.empty()) return options.content_dir;
  // A build keeps it beside the binary; an installation under <prefix>/share, wherever the
  // prefix was moved.
  const std::filesystem::path beside = executable_dir() / "content";
  if (std::filesystem::is_directory(beside)) return beside;
  return executable_dir().parent_path() / SHARDSIGHT_INSTALL_DATADIR / "shardsight";
}

int run_game(const Options& options) {
  engine::random().reseed(options.seed.value_or(std::random_device{}()));
  if (!options.lang.empty()) engine::set_device_language_override(options.lang);

  std::optional<engine::ScriptPlayer> script;
  try {
    if (!options.script.empty()) script.emplace(engine::InputScript::load(options.script));
    if (!options.events_log.empty()) engine::set_analytics_log(options.events_log);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shardsight: %s\n", e.what());
    return kUsageExitCode;
  }

  const std::filesystem::path content = find_content_dir(options);
  if (!std::filesystem::is_directory(content)) {
    engine::log_error("content", "no content folder at " + content.string() + " (use --content)");
    return 1;
  }
  engine::install_resources(std::make_unique<engine::ContentResources>(content));
  install_store(options);

  engine::RunDesc desc;
  desc.window = {
      .width = options.window.width, .height = options.window.height, .headless = options.headless};
  desc.fixed_delta = options.fixed_dt;
  desc.frames = options.frames;
  for (const Screenshot& shot : options.screenshots) desc.screenshots[shot.frame] = shot.path;
  std::optional<PlayBot> bot;
  desc.before_frame = [&script, &bot](std::uint64_t frame) {
    if (script) script->feed(frame, engine::input());
    if (bot) bot->feed(engine::input());
  };
  desc.on_background = [] { engine::preferences().save(); };

  int exit_code = 0;
  try {
    engine::SdlRunner runner(desc);
    runner.open();
    if (options.dpi) engine::screen().dpi = *options.dpi;
    engine::install_audio(engine::open_audio(options.headless));
    {
      scene::GameScene game(content);  // outlives the scene, whose templates build from it
      engine::Scene scene;
      scene.load([&game](engine::Scene& s) { game.build(s); });
      if (options.autoplay) bot.emplace(game, *options.autoplay);
      runner.run(scene);
      engine::preferences().save();
      if (!options.dump_state.empty()) write_state_dump(options.dump_state, game);
    }
    engine::install_audio(nullptr);
  } catch (const std::exception& e) {
    engine::log_error("", e.what());
    exit_code = 1;
  }
  engine::set_analytics_log("");
  return exit_code;
}

}  // namespace shardsight::app
