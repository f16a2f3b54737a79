// Per frame with a level on screen: input, facing of every piece, the solve check, the tutorial
// and the draw submission, as the scene's frame and the scene renderer run them.
//
// The draw goes to the null renderer, which counts the draw calls: they must stay the same
// whatever the number of pieces. The pointer drags to and fro so that the level keeps turning
// without ever coming near its solution.
#include "bench/BenchScene.hpp"
#include "bench/PointerSwing.hpp"
#include "bench/SyntheticLevel.hpp"

#include "engine/platform/Input.hpp"
#include "engine/render/GltfLoader.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/core/GameController.hpp"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace shardsight::bench {
namespace {

// Slots of the first pack: the first level is a tutorial (its hand and trail move each frame).
enum Slot { kTutorial900 = 0, kReal900 = 3, k1k, k10k, k1 };

BenchScene& shared_scene() {
  static const std::unique_ptr<BenchScene> scene = [] {
    auto made = std::make_unique<BenchScene>();
    const engine::Template real = engine::load_level_template(SHARDSIGHT_BENCH_LEVEL_900);
    replace_first_pack(made->levels(), {real, real, real, real, synthetic_level(1000),
                                        synthetic_level(10000), synthetic_level(1)});
    made->frame();
    return made;
  }();
  return *scene;
}

void LevelFrame(benchmark::State& state, Slot slot) {
  BenchScene& bench = shared_scene();
  const game::LevelData& level = bench.levels().freePacks.front()->levels.at(slot);
  bench.start_level(level);
  bench.finish_intro();
  PointerSwing swing;
  // The first tutorial takes leftward drags only: a vertical swing turns nothing, so the level
  // stays unsolved while the hand, the trail, the timer and the solve check all run.
  swing.vertical = slot == kTutorial900;
  double logic = 0.0, draw = 0.0;
  for (auto _ : state) {
    const BenchScene::FrameTimes times = bench.timed_frame(bench.null_renderer(), std::ref(swing));
    state.SetIterationTime(times.logic + times.draw);
    logic += times.logic;
    draw += times.draw;
  }
  state.counters["logic_us"] = logic * 1e6 / static_cast<double>(state.iterations());
  state.counters["draw_us"] = draw * 1e6 / static_cast<double>(state.iterations());
  PointerSwing::release();
  state.counters["pieces"] = static_cast<double>(bench.controller().polyTriangles.size());
  state.counters["draw_calls"] = bench.null_renderer().draw_calls();
  state.counters["solved"] = bench.controller().solved ? 1 : 0;
  bench.back_to_menu();
}

void MenuFrame(benchmark::State& state) {
  BenchScene& bench = shared_scene();
  for (auto _ : state) {
    const BenchScene::FrameTimes times = bench.timed_frame(bench.null_renderer());
    state.SetIterationTime(times.logic + times.draw);
  }
  state.counters["draw_calls"] = bench.null_renderer().draw_calls();
}

BENCHMARK_CAPTURE(LevelFrame, real_900, kReal900)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, tutorial_900, kTutorial900)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, synthetic_1k, k1k)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, synthetic_10k, k10k)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelFrame, synthetic_1, k1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(MenuFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shardsight::bench
