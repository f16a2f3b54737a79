// The level menu's visibility pass: which pending items to create, which created ones to show.
//
// Timed once the items on screen exist, as on every scroll after the first: over our catalogue,
// and over a synthetic one of 10,009 items (770 packs of twelve levels and their headers).
#include "bench/BenchScene.hpp"
#include "bench/SyntheticLevel.hpp"

#include "game/menu/MenuScrollView.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace shardsight::bench {
namespace {

void VisibilityPass(benchmark::State& state, std::size_t synthetic_packs) {
  BenchSceneDesc desc;
  if (synthetic_packs > 0) {
    desc.adjust_catalogue = [synthetic_packs](game::LevelsManager& levels) {
      replace_catalogue(levels, synthetic_packs);
    };
  }
  BenchScene bench(desc);
  bench.frame();
  game::MenuScrollView& menu = bench.menu();
  menu.RecalculateVisibleMenuItems();
  for (auto _ : state) menu.RecalculateVisibleMenuItems();
  state.counters["items"] =
      static_cast<double>(menu.menuItems.size() + menu.uninstantiatedMenuItems.size());
  state.counters["created"] = static_cast<double>(menu.menuItems.size());
}

BENCHMARK_CAPTURE(VisibilityPass, catalogue, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(VisibilityPass, synthetic_10k, 770)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace shardsight::bench
