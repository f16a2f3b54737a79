// The browser's entry point: the page's URL parameters as options, the web back ends, the scene
// once the fonts have loaded, and the hooks the page (and its tests) call. The start runs in
// steps, each a task of the page's own (WebTasks.hpp), so that the page stays responsive and no
// task holds it for long: the back ends, the canvas and its context, the fonts, then the scene's
// build step by step, then the first frame.
//
// URL parameters name the command line's options without their dashes (?autoplay=12&seed=3);
// lang, seed, fixed-dt, dpi, frames and autoplay are taken, and step=manual runs frames only
// through shardsight_step(). A bad option is said in one line and the game starts without the
// options, as a player who mistyped a link still wants to play.
#include "app/GameStart.hpp"
#include "app/Options.hpp"
#include "app/StateDump.hpp"
#include "engine/Log.hpp"
#include "engine/platform/DeviceLanguage.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/web/WebAudio.hpp"
#include "engine/platform/web/WebFonts.hpp"
#include "engine/platform/web/WebOwnLevelStorage.hpp"
#include "engine/platform/web/WebPicturePicker.hpp"
#include "engine/platform/web/WebPreferenceStorage.hpp"
#include "engine/platform/web/WebRunner.hpp"
#include "engine/platform/web/WebShare.hpp"
#include "engine/platform/web/WebTasks.hpp"
#include "engine/platform/web/WebUrl.hpp"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shardsight::app {
namespace {

// Where the page's data package puts the assembled content folder.
const std::filesystem::path kContent = "/content";

// A task of the scene's build runs its steps until it has taken this long, so that its tasks
// stay short (a slow phone takes four times as long) and few.
constexpr double kStepsATaskMs = 4.0;

// The page's URL parameters as {"name": "value", ...}; a malloc'd UTF-8 string.
// clang-format off
EM_JS(char*, web_query, (), {
  const parameters = {};
  new URLSearchParams(window.location.search).forEach((value, name) => parameters[name] = value);
  const json = JSON.stringify(parameters);
  const size = lengthBytesUTF8(json) + 1;
  const out = _malloc(size);
  stringToUTF8(json, out, size);
  return out;
});
// clang-format on

// clang-format off
EM_JS(void, web_tell_page, (const char* name, const char* detail), {
  window.dispatchEvent(new CustomEvent(UTF8ToString(name), {detail : UTF8ToString(detail)}));
});
// clang-format on

// A log line to the browser's console at its level: info, warning or error.
// clang-format off
EM_JS(void, web_console, (int level, const char* line), {
  const text = UTF8ToString(line);
  if (level == 0) {
    console.info(text);
  } else if (level == 1) {
    console.warn(text);
  } else {
    console.error(text);
  }
});
// clang-format on

// An analytics event, as an object, to the page (which asks for lasting storage after a solve).
// clang-format off
EM_JS(void, web_tell_page_event, (const char* json), {
  window.dispatchEvent(new CustomEvent("shardsight-event", {detail : JSON.parse(UTF8ToString(json))}));
});
// clang-format on

struct Query {
  Options options;
  bool manual_frames = false;
};

Query read_query() {
  const std::unique_ptr<char, void (*)(void*)> text{web_query(), std::free};
  const nlohmann::json parameters = nlohmann::json::parse(text.get());
  constexpr const char* kTaken[] = {"lang", "seed", "fixed-dt", "dpi", "frames", "autoplay"};
  Query query;
  std::vector<std::string> args;
  for (const auto& [name, value] : parameters.items()) {
    if (name == "step") {
      query.manual_frames = value == "manual";
    } else if (std::find(std::begin(kTaken), std::end(kTaken), name) != std::end(kTaken)) {
      args.push_back("--" + name);
      args.push_back(value.get<std::string>());
    }
  }
  const ParsedOptions parsed = parse_options(args);
  if (!parsed.ok()) {
    engine::log_error("page", parsed.error + "; starting without the page's options");
    return query;
  }
  query.options = parsed.options;
  return query;
}

// Everything a run keeps between the browser's calls.
struct WebGame {
  Query query;
  std::unique_ptr<engine::WebRunner> runner;
  std::optional<engine::InstalledPlatform> platform;  // for as long as the page lives
  std::unique_ptr<StartedGame> building;              // while its scene is built, step by step
  std::unique_ptr<StartedGame> started;               // once it is
  std::string answer;                                 // the last text handed to the page
};

WebGame& web_game() {
  static WebGame run;
  return run;
}

std::vector<std::string> font_files() {
  std::vector<std::string> fonts;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(kContent / "fonts", error)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".ttf" || extension == ".otf") fonts.push_back(entry.path().string());
  }
  std::sort(fonts.begin(), fonts.end());
  return fonts;
}

// Runs the next steps of the scene's build in a task of their own, and starts the frames after
// the last.
void build_scene() {
  WebGame& run = web_game();
  try {
    if (!run.building) {
      run.building =
          std::make_unique<StartedGame>(kContent, run.query.options, StartedGame::InSteps{});
    }
    const double began = emscripten_get_now();
    bool more = true;
    while (more && emscripten_get_now() - began < kStepsATaskMs) more = run.building->build_next();
    if (more) {
      engine::run_in_own_task(build_scene);
      return;
    }
    run.started = std::move(run.building);
    run.runner->start(run.started->scene(), run.started->frame_hooks());
    web_tell_page("shardsight-started", "");
    // A level link the page was opened with reaches the game once it listens.
    engine::take_level_links_from_address();
  } catch (const std::exception& e) {
    engine::log_error("", e.what());
    web_tell_page("shardsight-failed", e.what());
  }
}

void open_canvas() {
  WebGame& run = web_game();
  try {
    run.runner->open();
  } catch (const engine::NoWebGl2& e) {
    engine::log_error("", e.what());
    web_tell_page("shardsight-failed", "no-webgl2");
    return;
  } catch (const std::exception& e) {
    engine::log_error("", e.what());
    web_tell_page("shardsight-failed", e.what());
    return;
  }
  // The fonts are read in a task of their own: the context and the renderer's shaders are
  // enough for one.
  engine::run_in_own_task(
      [] { engine::load_web_fonts(font_files(), [] { engine::run_in_own_task(build_scene); }); });
}

// The platform's back ends, read from the page: its storage, sound and links.
void install_platform() {
  WebGame& run = web_game();
  const Options& options = run.query.options;
  engine::Platform platform = describe_run(options, kContent);
  platform.storage = std::make_unique<engine::WebPreferenceStorage>();
  platform.analytics = [](const std::string& json) { web_tell_page_event(json.c_str()); };
  platform.open_url = engine::open_url_in_browser;
  platform.ask_for_picture = engine::ask_for_picture_in_browser;
  platform.share_link = engine::share_link_in_browser;
  platform.link_address = engine::page_address;
  platform.export_file = engine::download_in_browser;
  platform.own_levels = std::make_unique<engine::WebOwnLevelStorage>();
  platform.audio = engine::open_web_audio();
  run.platform.emplace(std::move(platform));

  engine::WebRunDesc desc;
  desc.fixed_delta = options.fixed_dt;
  desc.frames = options.frames;
  desc.manual_frames = run.query.manual_frames;
  desc.rests = options.rests();
  desc.dpi = options.dpi;
  desc.on_quit = [] { web_tell_page("shardsight-quit", ""); };
  run.runner = std::make_unique<engine::WebRunner>(std::move(desc));
  engine::run_in_own_task(open_canvas);
}

int start() {
  engine::set_log_sink([](engine::LogLevel level, const std::string& line) {
    web_console(static_cast<int>(level), line.c_str());
  });
  WebGame& run = web_game();
  run.query = read_query();
  if (!std::filesystem::is_directory(kContent)) {
    engine::log_error("content", "the page's data package holds no content folder");
    web_tell_page("shardsight-failed", "the game's content did not load");
    return 1;
  }
  engine::run_in_own_task(install_platform);
  return 0;
}

}  // namespace
}  // namespace shardsight::app

using shardsight::app::web_game;

extern "C" {

// Runs `frames` frames now (the tests' clock); returns the number of the last frame run.
EMSCRIPTEN_KEEPALIVE double shardsight_step(int frames) {
  auto& run = web_game();
  return run.runner ? static_cast<double>(run.runner->step(frames)) : 0.0;
}

// The state dump of --dump-state, as JSON; empty before the scene is built.
EMSCRIPTEN_KEEPALIVE const char* shardsight_state() {
  auto& run = web_game();
  run.answer = run.started ? shardsight::app::state_dump_json(run.started->game()) : "";
  return run.answer.c_str();
}

// The run as JSON: frame, stopped, background, firstFrameMs, framesDrawn (frames that drew
// something new), drawCalls, the screen's size and density, the device language, and the levels
// the bot played.
EMSCRIPTEN_KEEPALIVE const char* shardsight_status() {
  auto& run = web_game();
  nlohmann::json status = {{"started", run.started != nullptr}};
  if (run.runner) {
    status["frame"] = run.runner->frame();
    status["stopped"] = run.runner->stopped();
    status["background"] = run.runner->in_background();
    status["firstFrameMs"] = run.runner->first_frame_ms();
    status["framesDrawn"] = run.runner->frames_drawn();
    status["drawCalls"] = run.runner->draw_calls();
    status["width"] = shardsight::engine::screen().width;
    status["height"] = shardsight::engine::screen().height;
    status["dpi"] = shardsight::engine::screen().dpi;
  }
  status["language"] = shardsight::engine::device_language();
  if (run.started && run.started->bot()) {
    status["levelsPlayed"] = run.started->bot()->levels_played();
  }
  run.answer = status.dump();
  return run.answer.c_str();
}

}  // extern "C"

int main() {
  return shardsight::app::start();
}
