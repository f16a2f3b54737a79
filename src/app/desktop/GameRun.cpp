// One run of the game: the platform set up from the options, the scene built, frames run.
#include "app/desktop/GameRun.hpp"

#include "app/GameStart.hpp"
#include "app/SaveLog.hpp"
#include "app/StateDump.hpp"
#include "app/desktop/OwnPictures.hpp"
#include "engine/Log.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/InputScript.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/ScriptPlayer.hpp"
#include "engine/platform/desktop/BackgroundPictureReader.hpp"
#include "engine/platform/desktop/DesktopSharing.hpp"
#include "engine/platform/desktop/FileDialog.hpp"
#include "engine/platform/desktop/FolderOwnLevelStorage.hpp"
#include "engine/platform/desktop/SdlMixerAudio.hpp"
#include "engine/platform/desktop/SdlRunner.hpp"
#include "engine/platform/desktop/SdlUrl.hpp"
#include "engine/platform/desktop/SqlitePreferenceStorage.hpp"

#include <unistd.h>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace shardsight::app {
namespace {

std::filesystem::path executable_dir() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path{} : self.parent_path();
}

std::string data_dir(const Options& options) {
  return options.data_dir.empty()
             ? default_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"))
             : options.data_dir;
}

// Saves live in the data folder; without one the run plays from memory and says so.
std::unique_ptr<engine::PreferenceStorage> open_storage(const Options& options) {
  const std::string dir = data_dir(options);
  if (dir.empty()) {
    engine::log_warning("saves",
                        "no data folder (set HOME or use --data-dir); progress is not kept");
    return nullptr;
  }
  std::unique_ptr<engine::PreferenceStorage> storage =
      std::make_unique<engine::SqlitePreferenceStorage>(dir);
  // Crash tests learn from it which saves had returned when they killed the process.
  if (const char* log = std::getenv("SHARDSIGHT_SAVE_LOG"); log && *log) {
    storage = std::make_unique<SaveLogStorage>(std::move(storage), log);
  }
  return storage;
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
  // Dropped and chosen pictures decode while the window keeps drawing.
  engine::BackgroundPictureReader pictures(
      [](const std::string& path, std::stop_token stop) {
        return picture_from_file(path, {.stop = std::move(stop)});
      },
      engine::SdlRunner::wake);
  // A script's dropped file is read as one dropped on the window is, and taken in within the
  // frame of its drop, so that a scripted run plays the same every time.
  const auto drop_picture = [&pictures](const std::string& path) {
    pictures.read(path);
    pictures.wait_until_idle();
    pictures.deliver_answers();
  };
  std::optional<engine::ScriptPlayer> script;
  std::optional<engine::AnalyticsLog> events_log;
  try {
    if (!options.script.empty()) {
      script.emplace(engine::InputScript::load(options.script), drop_picture);
    }
    if (!options.events_log.empty()) events_log.emplace(options.events_log);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "shardsight: %s\n", e.what());
    return kUsageExitCode;
  }

  const std::filesystem::path content = find_content_dir(options);
  if (!std::filesystem::is_directory(content)) {
    engine::log_error("content", "no content folder at " + content.string() + " (use --content)");
    return 1;
  }
  engine::Platform platform = describe_run(options, content);
  platform.storage = open_storage(options);
  if (events_log) platform.analytics = *events_log;
  platform.open_url = engine::open_url_with_sdl;
  if (const std::string dir = data_dir(options); !dir.empty()) {
    platform.own_levels = std::make_unique<engine::FolderOwnLevelStorage>(dir);
  }
  engine::FileDialog dialog([&pictures](const std::string& path) { pictures.read(path); },
                            engine::SdlRunner::wake);
  platform.ask_for_picture = [&dialog] { dialog.ask(); };
  platform.share_link = engine::copy_link_to_clipboard;
  platform.export_file = engine::export_to_downloads;

  engine::RunDesc desc;
  desc.window = {
      .width = options.window.width, .height = options.window.height, .headless = options.headless};
  desc.fixed_delta = options.fixed_dt;
  desc.frames = options.frames;
  desc.dpi = options.dpi;
  desc.rests = options.rests();
  desc.on_file_dropped = [&pictures](const std::string& path) { pictures.read(path); };
  for (const Screenshot& shot : options.screenshots) desc.screenshots[shot.frame] = shot.path;

  try {
    engine::SdlRunner runner(desc);
    platform.audio = engine::open_audio(options.headless);
    // Ends before the runner, which shuts SDL down under the sound.
    const engine::InstalledPlatform installed(std::move(platform));
    runner.open();
    // Before the game reads its own pack, so that the level made is in it.
    if (!options.import_picture.empty()) import_picture(options.import_picture);
    if (!options.open_level.empty()) engine::services().deliver_level_link(options.open_level);
    StartedGame started(content, options);
    runner.run(started.scene(),
               started.frame_hooks([&script, &dialog, &pictures](std::uint64_t frame) {
                 dialog.deliver_answers();
                 pictures.deliver_answers();
                 if (script) script->feed(frame, engine::input());
               }));
    engine::preferences().save();
    if (!options.dump_state.empty()) write_state_dump(options.dump_state, started.game());
  } catch (const std::exception& e) {
    engine::log_error("", e.what());
    return 1;
  }
  return 0;
}

}  // namespace shardsight::app
