// The start-up both entry points share.
#include "app/GameStart.hpp"

#include "engine/math/Random.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/PreferenceStore.hpp"

#include <random>

namespace shardsight::app {

// Seeds the run and describes its platform, then builds the scene whole in one constructor or in
// steps through build_next(), which in either case goes on to make the bot. The hooks feed input
// before each frame and save preferences on going to the background.
engine::Platform describe_run(const Options& options, const std::filesystem::path& content) {
  engine::random().reseed(options.seed.value_or(std::random_device{}()));
  engine::Platform platform;
  platform.resources = std::make_unique<engine::ContentResources>(content);
  platform.language = options.lang;
  return platform;
}

StartedGame::StartedGame(const std::filesystem::path& content, const Options& options)
    : game_(content), autoplay_(options.autoplay), autoplay_input_(options.autoplay_input) {
  scene_.load([this](engine::Scene& s) { game_.build(s); });
  build_next();
}

StartedGame::StartedGame(const std::filesystem::path& content, const Options& options, InSteps)
    : game_(content), autoplay_(options.autoplay), autoplay_input_(options.autoplay_input) {
  load_.emplace(scene_, game_.build_steps());
}

bool StartedGame::build_next() {
  if (load_ && load_->step()) return true;
  load_.reset();
  if (!autoplay_) return false;
  bot_.emplace(game_, *autoplay_, autoplay_input_);
  // Emptied so that no later call makes a second bot. The call that makes it still returns true,
  // and the next one returns false.
  autoplay_.reset();
  return true;
}

// The hook captures `this`, so the StartedGame must outlive the hooks and stay where it is.
engine::FrameHooks StartedGame::frame_hooks(std::function<void(std::uint64_t frame)> feed) {
  return {
      .before_frame =
          [this, feed = std::move(feed)](std::uint64_t frame) {
            if (feed) feed(frame);
            if (bot_) bot_->feed(engine::input());
          },
      .on_background = [] { engine::preferences().save(); },
  };
}

}  // namespace shardsight::app
