// Level start: the frame in which ShowGame instantiates a level, splits it and scatters the pieces.
//
// Every level is started from the menu, as a player does; only the frame that loads it is timed
// (the scene's logic and the draw submission of that frame). Levels: a real picture of 900
// triangles made by the content tools, the largest shipped level, and synthetic pictures of 1k,
// 10k and 100k triangles, for the growth with size.
#include "bench/BenchScene.hpp"
#include "bench/SyntheticLevel.hpp"

#include "engine/render/GltfLoader.hpp"
#include "engine/render/MeshFilter.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/core/GameController.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace shardsight::bench {
namespace {

// Slots of the first pack; the first three are tutorials and not used here.
enum Slot { kReal900 = 3, kLargestShipped, k1k, k10k, k100k };

BenchScene& shared_scene() {
  static const std::unique_ptr<BenchScene> scene = [] {
    // A longer frame time shortens the fades around each start; the loading frame is the same.
    BenchSceneDesc desc;
    desc.frame_time = 0.05f;
    auto made = std::make_unique<BenchScene>(desc);
    const engine::Template tiny = synthetic_level(1000);
    replace_first_pack(
        made->levels(),
        {tiny, tiny, tiny, engine::load_level_template(SHARDSIGHT_BENCH_LEVEL_900),
         engine::load_level_template(default_content_dir() / "PolyObjects/Free/faces/11-santa.glb"),
         tiny, synthetic_level(10000), synthetic_level(100000)});
    made->frame();
    return made;
  }();
  return *scene;
}

void LevelStart(benchmark::State& state, Slot slot) {
  BenchScene& bench = shared_scene();
  const game::LevelData& level = bench.levels().freePacks.front()->levels.at(slot);
  std::size_t pieces = 0;
  for (auto _ : state) {
    const BenchScene::FrameTimes times = bench.start_level(level);
    state.SetIterationTime(times.logic + times.draw);
    pieces = bench.controller().polyTriangles.size();
    bench.back_to_menu();
  }
  state.counters["pieces"] = static_cast<double>(pieces);
}

BENCHMARK_CAPTURE(LevelStart, real_900, kReal900)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStart, largest_shipped, kLargestShipped)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStart, synthetic_1k, k1k)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStart, synthetic_10k, k10k)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LevelStart, synthetic_100k, k100k)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shardsight::bench
