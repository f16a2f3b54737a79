// The game's start-up as `shardsight --headless` makes it, up to its first presented frame.
//
//   startup_game CONTENT DATA_DIR
//
// The same steps as the game's run (resources, the save file, the runner, audio, the scene),
// then it reports the moment the first frame was presented and leaves at once, so that the
// figure is start-up alone, without the run or the shutdown that follow.
#include "bench/StartupClock.hpp"

#include "engine/math/Random.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/desktop/SdlMixerAudio.hpp"
#include "engine/platform/desktop/SdlRunner.hpp"
#include "engine/platform/desktop/SqlitePreferenceStorage.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/GameScene.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
  using namespace shardsight;
  if (argc != 3) {
    std::fprintf(stderr, "usage: startup_game CONTENT DATA_DIR\n");
    return 2;
  }
  try {
    const std::filesystem::path content = argv[1];
    engine::random().reseed(1);
    engine::Platform platform{
        .storage = std::make_unique<engine::SqlitePreferenceStorage>(argv[2]),
        .resources = std::make_unique<engine::ContentResources>(content),
    };
    engine::RunDesc desc;
    desc.window.headless = true;
    desc.fixed_delta = 0.016f;
    engine::SdlRunner runner(desc);
    platform.audio = engine::open_audio(true);
    const engine::InstalledPlatform installed(std::move(platform));
    runner.open();
    scene::GameScene game(content);
    engine::Scene scene;
    scene.load([&game](engine::Scene& s) { game.build(s); });
    // Frame 2 begins right after frame 1 was presented.
    runner.run(scene, {.before_frame = [](std::uint64_t frame) {
                 if (frame < 2) return;
                 bench::report_first_frame();
                 std::_Exit(0);
               }});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup_game: %s\n", e.what());
  }
  return 1;
}
