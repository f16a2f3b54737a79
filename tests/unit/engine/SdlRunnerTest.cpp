// The desktop frame loop at rest: a still scene runs no frames until an event comes, which runs
// one at once; a rest for the scene's next change ends on its own and counts its whole time.
#include "engine/platform/Platform.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/desktop/SdlRunner.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

using namespace shardsight::engine;

namespace {

// Still, or waiting out `wait` seconds from its first frame on; quits on the first frame after
// the test's signal, or once the wait is over.
class Still : public Component {
 public:
  std::atomic<bool>* signal = nullptr;
  std::optional<float> wait;
  std::vector<float> deltas;
  std::atomic<int> frames = 0;

  float next_change() const override { return wait ? std::max(*wait, 0.0f) : kNoChange; }

 protected:
  void on_update() override {
    deltas.push_back(time().delta());
    ++frames;
    if (wait && frames > 1) *wait -= time().delta();
    if ((signal && *signal) || (wait && *wait <= 0.0f)) services().quit();
  }
};

class Resting : public ::testing::Test {
 protected:
  // Runs a resting headless loop over a scene holding `still` until it quits.
  SdlRunner& run() {
    runner.open();
    scene.load([this](Scene& s) { still = &s.create_object("still").add_component<Still>(); });
    prepare(*still);
    runner.run(scene);
    return runner;
  }

  InstalledPlatform platform;
  SdlRunner runner{[] {
    RunDesc desc;
    desc.window = {.width = 64, .height = 64, .headless = true};
    desc.rests = true;
    return desc;
  }()};
  Scene scene;
  Still* still = nullptr;
  std::function<void(Still&)> prepare;
};

}  // namespace

TEST_F(Resting, AStillSceneRunsNoFrameUntilAnEventWhichRunsOneAtOnce) {
  std::atomic<bool> signal = false;
  prepare = [&signal](Still& s) { s.signal = &signal; };
  std::thread outside([&signal, this] {
    while (!still || still->frames < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    signal = true;
    SdlRunner::wake();
  });
  run();
  outside.join();
  // The first frame draws, the second looks again and draws nothing new; then the loop rests
  // until the wake, whose frame quits. Running on, it would have run hundreds in those 300 ms.
  EXPECT_EQ(runner.frames_run(), 3u);
  EXPECT_EQ(runner.frames_drawn(), 1u);
}

TEST_F(Resting, ARestForTheScenesNextChangeEndsOnItsOwnAndCountsWhole) {
  prepare = [](Still& s) { s.wait = 0.25f; };
  run();
  // The first frame, the look again, then the frame at the end of the rest. (An early wake from
  // the window system may add one.)
  EXPECT_GE(runner.frames_run(), 3u);
  EXPECT_LE(runner.frames_run(), 4u);
  EXPECT_GT(*std::max_element(still->deltas.begin(), still->deltas.end()), 0.1f)
      << "the frame after the rest advances the game by all of it, not a stall's tenth";
}
