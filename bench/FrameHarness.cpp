// The frame-time harness: whole frames drawn offscreen, the menu's scroll, memory and start-up.
//
//   frame_harness [--smoke] MODE...     modes: offscreen scroll memory startup (all when none),
//                                       and count (steady frames to count under callgrind)
//
// Each mode prints one JSON line of figures, which bench/run-bench turns into the table of
// budgets. --smoke plays a handful of frames of each, to keep the harness working under ctest;
// no mode ever fails on a time. A mode fails (exit 1) only when the game does something wrong:
// a menu item made twice, or draw calls that grow with the number of pieces.
#include "bench/BenchScene.hpp"
#include "bench/OffscreenGles.hpp"
#include "bench/PointerSwing.hpp"
#include "bench/ProcessStats.hpp"
#include "bench/StartupClock.hpp"
#include "bench/Stats.hpp"
#include "bench/SyntheticLevel.hpp"
#include "bench/TriangleRecorder.hpp"

#include "engine/platform/Input.hpp"
#include "engine/render/GltfLoader.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/core/GameController.hpp"
#include "game/menu/MenuScrollView.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace shardsight::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool smoke = false;
bool faulty = false;

void fault(const std::string& what) {
  std::fprintf(stderr, "frame_harness: %s\n", what.c_str());
  faulty = true;
}

BenchSceneDesc scene_desc(bool all_solved, float frame_time = 0.016f) {
  BenchSceneDesc desc;
  desc.width = kWidth;
  desc.height = kHeight;
  desc.all_solved = all_solved;
  desc.frame_time = frame_time;
  return desc;
}

// The level of the first pack's fourth slot (past the tutorials), played with `level`.
const game::LevelData& playable_level(BenchScene& bench, const engine::Template& level) {
  replace_first_pack(bench.levels(), {level, level, level, level});
  return bench.levels().freePacks.front()->levels.at(3);
}

// The median frame time of frame_bare drawing the triangles saved at `path`.
double bare_frame_seconds(const std::string& path, int frames) {
  const std::string command = std::string{SHARDSIGHT_BENCH_FRAME_BARE} + " " + path + " " +
                              std::to_string(frames) + " " + std::to_string(kWidth) + " " +
                              std::to_string(kHeight);
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start frame_bare");
  char line[512] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  const int status = ::pclose(pipe);
  const char* figure = read ? std::strstr(line, "\"frame_s\": ") : nullptr;
  if (status != 0 || !figure) throw std::runtime_error("frame_bare failed: " + std::string{line});
  return std::strtod(figure + std::strlen("\"frame_s\": "), nullptr);
}

// A 900-piece level against an empty frame, interleaved so that both see the same machine; and
// against a bare program drawing the same triangles into a multisampled window, run before and
// after the level's frames.
void offscreen() {
  OffscreenGles gl(kWidth, kHeight);
  TriangleRecorder recorder(gl.renderer());
  BenchScene bench(scene_desc(false));
  bench.draw_with(recorder, [&gl] { gl.present(); });
  const game::LevelData& level =
      playable_level(bench, engine::load_level_template(SHARDSIGHT_BENCH_LEVEL_900));
  for (int n = 0; n < 5; ++n) bench.frame();
  const int menu_draw_calls = gl.renderer().draw_calls();
  bench.start_level(level);
  bench.finish_intro();

  const int frames = smoke ? 5 : 400;
  std::vector<double> empty, full;
  PointerSwing swing;
  recorder.record_next_frame();
  bench.frame(std::ref(swing));
  const std::string triangles = (std::filesystem::temp_directory_path() /
                                 ("shardsight-bench-" + std::to_string(::getpid()) + ".tri"))
                                    .string();
  recorder.save(triangles);
  std::vector<double> bare = {bare_frame_seconds(triangles, frames / 2)};
  int level_draw_calls = 0;
  for (int n = 0; n < frames; ++n) {
    Clock::time_point start = Clock::now();
    gl.empty_frame();
    empty.push_back(seconds_since(start));
    start = Clock::now();
    bench.frame(std::ref(swing));
    full.push_back(seconds_since(start));
    level_draw_calls = gl.renderer().draw_calls();
  }
  PointerSwing::release();
  bare.push_back(bare_frame_seconds(triangles, frames / 2));
  std::filesystem::remove(triangles);
  if (bench.controller().solved) fault("the swinging pointer solved the level");
  const std::size_t pieces = bench.controller().polyTriangles.size();

  // The same level ten times richer must draw with the same calls.
  bench.back_to_menu();
  const game::LevelData& rich = playable_level(bench, synthetic_level(10000));
  bench.start_level(rich);
  bench.finish_intro();
  bench.frame();
  const int rich_draw_calls = gl.renderer().draw_calls();
  if (rich_draw_calls != level_draw_calls) {
    fault("draw calls grow with the pieces: " + std::to_string(level_draw_calls) + " for 900, " +
          std::to_string(rich_draw_calls) + " for 10,000");
  }
  JsonLine("offscreen")
      .add("frames", frames)
      .add("empty_frame_s", median(empty))
      .add("level_frame_s", median(full))
      .add("ratio", median(full) / median(empty))
      .add("bare_frame_s", (bare[0] + bare[1]) / 2)
      .add("bare_ratio", median(full) / ((bare[0] + bare[1]) / 2))
      .add("triangles", static_cast<double>(recorder.triangles()))
      .add("pieces", static_cast<double>(pieces))
      .add("level_draw_calls", level_draw_calls)
      .add("rich_level_draw_calls", rich_draw_calls)
      .add("menu_draw_calls", menu_draw_calls)
      .print();
}

struct ScrollResult {
  std::vector<double> frames;
  std::size_t items = 0;     // pending and created before the scroll
  std::size_t created = 0;   // objects below the content, less its title
  std::size_t distinct = 0;  // distinct items in the menu's record
};

// Wheels the menu from its top to its bottom, `notches` a frame, timing every frame.
ScrollResult scroll_to_bottom(BenchScene& bench, float notches) {
  game::MenuScrollView& menu = bench.menu();
  ScrollResult result;
  result.items = menu.menuItems.size() + menu.uninstantiatedMenuItems.size();
  engine::ScrollView& view = *menu.scrollArea;
  view.set_vertical_normalized_position(1.0f);
  for (int n = 0; n < 3; ++n) bench.frame();
  auto wheel = [notches] {
    engine::input().mouse_move(kWidth * 0.5f, kHeight * 0.5f);
    engine::input().wheel(-notches);
  };
  for (int n = 0; n < 5000 && view.vertical_normalized_position() > 0.0f; ++n) {
    const Clock::time_point start = Clock::now();
    bench.frame(wheel);
    result.frames.push_back(seconds_since(start));
  }
  const engine::SceneObject& content = menu.scrollArea->content->scene_object();
  std::set<const engine::RectTransform*> seen;
  for (const auto& [key, item] : menu.menuItems) seen.insert(item);
  result.created = content.child_count() - 1;
  result.distinct = seen.size();
  if (!menu.uninstantiatedMenuItems.empty()) {
    fault(std::to_string(menu.uninstantiatedMenuItems.size()) +
          " menu items still pending at the bottom");
  }
  if (result.created != result.items || result.distinct != result.items) {
    fault("the scroll made " + std::to_string(result.created) + " objects for " +
          std::to_string(result.items) + " menu items");
  }
  return result;
}

// A full scroll, one wheel notch a frame, every level solved so that pictures are made too.
// Three scrolls play the same frames; each frame's time is its median over the three, so that
// the game's own slow frames stay and a moment the shared machine took away does not.
void scroll() {
  const int scrolls = smoke ? 1 : 3;
  std::vector<std::vector<double>> runs;
  ScrollResult result;
  for (int n = 0; n < scrolls; ++n) {
    OffscreenGles gl(kWidth, kHeight);
    BenchScene bench(scene_desc(true));
    bench.draw_with(gl.renderer(), [&gl] { gl.present(); });
    bench.frame();
    result = scroll_to_bottom(bench, smoke ? 8.0f : 1.0f);
    runs.push_back(result.frames);
  }
  std::vector<double> frames(runs.front().size());
  double single_largest = 0.0;
  for (std::size_t f = 0; f < frames.size(); ++f) {
    std::vector<double> samples;
    for (const auto& run : runs) {
      if (f < run.size()) samples.push_back(run[f]);
    }
    frames[f] = median(samples);
  }
  for (const auto& run : runs)
    single_largest = std::max(single_largest, largest(run) / median(run));
  JsonLine("scroll")
      .add("scrolls", scrolls)
      .add("frames", static_cast<double>(frames.size()))
      .add("items", static_cast<double>(result.items))
      .add("created", static_cast<double>(result.created))
      .add("median_frame_s", median(frames))
      .add("max_frame_s", largest(frames))
      .add("max_over_median", largest(frames) / median(frames))
      .add("single_scroll_max_over_median", single_largest)
      .print();
}

// Peak memory once every picture of the menu exists; then the growth over rounds of level starts,
// each round going on through the catalogue where the last one stopped.
void memory() {
  OffscreenGles gl(kWidth, kHeight);
  BenchScene bench(scene_desc(true, 0.05f));
  bench.draw_with(gl.renderer(), [&gl] { gl.present(); });
  bench.frame();
  scroll_to_bottom(bench, 4.0f);
  const std::size_t peak_scrolled = peak_resident_bytes();

  std::vector<const game::LevelData*> levels;
  for (const game::PackData* pack : bench.levels().packsInOrder) {
    for (const game::LevelData& level : pack->levels) levels.push_back(&level);
  }
  // The starts draw with the null renderer: the figure is the game's memory, and drawing each
  // start's seventy frames offscreen would only make the run minutes long.
  bench.draw_with(bench.null_renderer(), {});
  auto play = [&bench](const game::LevelData& level) {
    bench.start_level(level);
    bench.finish_intro();
    bench.back_to_menu();
  };
  const int starts = smoke ? 3 : 100;
  std::size_t next = 0;
  auto play_many = [&](int count) {
    for (int n = 0; n < count; ++n) play(*levels[next++ % levels.size()]);
  };
  play_many(1);
  const std::size_t cold = resident_bytes();
  // The first round meets every level once, and the allocator grows to the largest of them.
  play_many(starts);
  const std::size_t warm = resident_bytes();
  play_many(starts);
  const std::size_t after = resident_bytes();
  JsonLine("memory")
      .add("peak_after_scroll_bytes", static_cast<double>(peak_scrolled))
      .add("starts", starts)
      .add("levels", static_cast<double>(levels.size()))
      .add("first_growth_bytes", static_cast<double>(warm) - static_cast<double>(cold))
      .add("growth_bytes", static_cast<double>(after) - static_cast<double>(warm))
      .print();
}

// Steady work for counting instructions: run `frame_harness count` under callgrind with
// --toggle-collect='*counted_level_frames*' (or counted_menu_frames, counted_passes) and divide
// what it collected by 100.
[[gnu::noinline]] void counted_level_frames(BenchScene& bench, PointerSwing& swing) {
  for (int n = 0; n < 100; ++n) bench.frame(std::ref(swing));
}

[[gnu::noinline]] void counted_menu_frames(BenchScene& bench) {
  for (int n = 0; n < 100; ++n) bench.frame();
}

[[gnu::noinline]] void counted_passes(game::MenuScrollView& menu) {
  for (int n = 0; n < 100; ++n) menu.RecalculateVisibleMenuItems();
}

// 100 frames with a 903-piece level on screen (the null renderer), 100 menu frames and 100
// visibility passes over our catalogue, each in a function of its own for callgrind.
void count() {
  BenchScene bench(scene_desc(false));
  const game::LevelData& level =
      playable_level(bench, engine::load_level_template(SHARDSIGHT_BENCH_LEVEL_900));
  for (int n = 0; n < 5; ++n) bench.frame();
  counted_passes(bench.menu());
  counted_menu_frames(bench);
  bench.start_level(level);
  bench.finish_intro();
  PointerSwing swing;
  for (int n = 0; n < 10; ++n) bench.frame(std::ref(swing));
  counted_level_frames(bench, swing);
  PointerSwing::release();
  JsonLine("count").add("frames", 100).add("solved", bench.controller().solved ? 1 : 0).print();
}

// Process start to first presented frame: the game's start-up against a bare GLES window.
void startup() {
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("shardsight-bench-" + std::to_string(::getpid()));
  const std::string content = default_content_dir().string();
  const std::vector<std::string> game = {SHARDSIGHT_BENCH_STARTUP_GAME, content, data.string()};
  const std::vector<std::string> bare = {SHARDSIGHT_BENCH_STARTUP_BARE};
  const std::vector<std::string> binary = {SHARDSIGHT_BENCH_GAME_BINARY,
                                           "--headless",
                                           "--frames",
                                           "1",
                                           "--fixed-dt",
                                           "0.016",
                                           "--data-dir",
                                           data.string()};
  const int runs = smoke ? 1 : 15;
  std::vector<double> game_times, bare_times, binary_times;
  // The first of each warms the disk cache and is left out.
  for (int n = 0; n <= runs; ++n) {
    std::filesystem::remove_all(data);
    const double g = seconds_to_first_frame(game);
    const double b = seconds_to_first_frame(bare);
    std::filesystem::remove_all(data);
    const double whole = seconds_to_exit(binary);
    if (n == 0) continue;
    game_times.push_back(g);
    bare_times.push_back(b);
    binary_times.push_back(whole);
  }
  std::filesystem::remove_all(data);
  JsonLine("startup")
      .add("runs", runs)
      .add("game_s", median(game_times))
      .add("bare_s", median(bare_times))
      .add("ratio", median(game_times) / median(bare_times))
      .add("binary_to_exit_s", median(binary_times))
      .print();
}

}  // namespace
}  // namespace shardsight::bench

int main(int argc, char** argv) {
  using namespace shardsight::bench;
  std::vector<std::string> modes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--smoke") {
      smoke = true;
    } else if (arg == "offscreen" || arg == "scroll" || arg == "memory" || arg == "startup" ||
               arg == "count") {
      modes.push_back(arg);
    } else {
      std::fprintf(stderr,
                   "usage: frame_harness [--smoke] [offscreen|scroll|memory|startup|count]...\n");
      return 2;
    }
  }
  if (modes.empty()) modes = {"offscreen", "scroll", "memory", "startup"};
  try {
    for (const std::string& mode : modes) {
      if (mode == "offscreen") offscreen();
      if (mode == "scroll") scroll();
      if (mode == "memory") memory();
      if (mode == "startup") startup();
      if (mode == "count") count();
      std::fflush(stdout);
    }
  } catch (const std::exception& e) {
    fault(e.what());
  }
  return faulty ? 1 : 0;
}
