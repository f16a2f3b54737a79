// The game's real scene, built headless over the assembled content, played frame by frame.
#include "bench/BenchScene.hpp"

#include "engine/math/Random.hpp"
#include "engine/platform/ContentResources.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/core/GameController.hpp"
#include "game/menu/MenuScrollView.hpp"

#include <chrono>
#include <stdexcept>
#include <string>

namespace shardsight::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Steady clock, so a change of the system time cannot turn a measured span negative or stretch it.
double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// More than any transition takes at any frame time the benchmarks use.
constexpr int kFrameLimit = 2000;

}  // namespace

std::filesystem::path default_content_dir() {
  return SHARDSIGHT_BENCH_CONTENT_DIR;
}

// The platform is installed by the first member, before the constructor body touches the random
// source, the input or the game. The callback given to `load` borrows `desc`, which may be the
// default temporary, so it has to run before the constructor returns.
BenchScene::BenchScene(const BenchSceneDesc& desc)
    : platform_(engine::Platform{
          .resources = std::make_unique<engine::ContentResources>(desc.content),
          .language = "English",
          .screen = {.width = desc.width, .height = desc.height, .dpi = desc.dpi},
      }) {
  // Reseeded before the scene is built, so anything drawn from this source while building repeats
  // from run to run as well.
  engine::random().reseed(1);
  engine::input().set_window_size(desc.width, desc.height);

  game_ = std::make_unique<scene::GameScene>(desc.content);
  scene_ = std::make_unique<engine::Scene>();
  scene_->time().set_fixed_delta(desc.frame_time);
  scene_->load([this, &desc](engine::Scene& s) {
    game_->build(s);
    game::LevelsManager& catalogue = levels();
    // Runs ahead of the solved marks, whose loops take their bounds from the pack counts as
    // adjusted here.
    if (desc.adjust_catalogue) desc.adjust_catalogue(catalogue);
    if (desc.all_solved) {
      engine::PreferenceStore& store = engine::preferences();
      // One index runs through all packs of a kind. The premium keys end in `p`, which keeps level
      // n of the two kinds under separate keys.
      for (std::size_t n = 0; n < catalogue.freePacks.size() * game::PackData::packSize; ++n) {
        store.set_int("levelData[" + std::to_string(n) + "]", 3);
      }
      for (std::size_t n = 0; n < catalogue.premiumPacks.size() * game::PackData::packSize; ++n) {
        store.set_int("levelData[" + std::to_string(n) + "p]", 3);
      }
    }
  });
}

BenchScene::~BenchScene() {
  // The scene goes before the game that built its objects, and both go before the renderers and
  // the platform, which are destroyed as members after this body.
  scene_.reset();
  game_.reset();
}

game::GameController& BenchScene::controller() const {
  return game_->controller();
}

game::MenuScrollView& BenchScene::menu() const {
  return game_->menu();
}

game::LevelsManager& BenchScene::levels() const {
  return game_->managers().levels;
}

void BenchScene::draw_with(engine::Renderer& renderer, std::function<void()> present) {
  // Only the address is kept, so the renderer must outlive every later frame that names none. An
  // empty `present` turns presenting off.
  renderer_ = &renderer;
  present_ = std::move(present);
}

void BenchScene::frame(engine::Renderer& renderer, const std::function<void()>& feed) {
  engine::input().begin_frame();
  if (feed) feed();
  scene_->frame(0.0f);
  scene_renderer_.render(*scene_, renderer);
}

// This overload alone presents; the one that is given a renderer leaves that to its caller.
void BenchScene::frame(const std::function<void()>& feed) {
  frame(*renderer_, feed);
  if (present_) present_();
}

BenchScene::FrameTimes BenchScene::timed_frame(engine::Renderer& renderer,
                                               const std::function<void()>& feed) {
  // The clock starts after `feed`, so writing the input counts towards neither figure.
  engine::input().begin_frame();
  if (feed) feed();
  const Clock::time_point start = Clock::now();
  scene_->frame(0.0f);
  const double logic = seconds_since(start);
  const Clock::time_point drawing = Clock::now();
  scene_renderer_.render(*scene_, renderer);
  return {logic, seconds_since(drawing)};
}

BenchScene::FrameTimes BenchScene::start_level(const game::LevelData& level) {
  game::GameController& game = controller();
  // Remembers the object of a level already on screen, so that the old one is not taken for the
  // new one while it is still there.
  const engine::SceneObject* before = game.polyImage;
  game.StartLevel(level);
  for (int n = 0; n < kFrameLimit; ++n) {
    const FrameTimes times = timed_frame(*renderer_);
    // Presented after both times are taken, so the returned figures leave it out.
    if (present_) present_();
    if (game.polyImage && game.polyImage != before) return times;
  }
  throw std::runtime_error("the level did not load within " + std::to_string(kFrameLimit) +
                           " frames");
}

void BenchScene::finish_intro() {
  game::GameController& game = controller();
  for (int n = 0; n < kFrameLimit; ++n) {
    // Tested before a frame is played: if the intro and the fade are already over, no frame is
    // spent. Both must be over, since either can outlast the other.
    if (!game.intro && !game.fadeGroup->scene_object().active_self()) return;
    frame();
  }
  throw std::runtime_error("the intro did not end within " + std::to_string(kFrameLimit) +
                           " frames");
}

void BenchScene::back_to_menu() {
  game::GameController& game = controller();
  game.MenuClicked();
  for (int n = 0; n < kFrameLimit; ++n) {
    // Here a frame comes before the test, so the click is followed by at least one frame.
    frame();
    if (!game.polyImage && !game.fadeGroup->scene_object().active_self()) return;
  }
  throw std::runtime_error("the menu did not come back within " + std::to_string(kFrameLimit) +
                           " frames");
}

}  // namespace shardsight::bench
