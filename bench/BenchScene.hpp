// The game's real scene, built headless over the assembled content, played frame by frame.
//
// Benchmarks and the frame harness drive it as the runner does (input edges, the scene's frame,
// drawing), with a fixed frame time and a seeded random, so that two runs play the same frames.
#pragma once

#include "engine/platform/Platform.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "scene/GameScene.hpp"

#include <filesystem>
#include <functional>
#include <memory>

namespace shardsight::game {
class GameController;
class LevelData;
class LevelsManager;
class MenuScrollView;
}  // namespace shardsight::game

namespace shardsight::bench {

// The assembled content beside the build's game binary.
std::filesystem::path default_content_dir();

struct BenchSceneDesc {
  std::filesystem::path content = default_content_dir();
  // The game's headless screen: a phone of the layout's reference shape, 360 by 640 dp.
  int width = 540;
  int height = 960;
  float dpi = 240.0f;
  float frame_time = 0.016f;
  // Every level of the catalogue stored as solved with three stars before the scene loads.
  bool all_solved = false;
  // Runs after the scene's objects exist and before any component is created: the place to
  // change the catalogue.
  std::function<void(game::LevelsManager&)> adjust_catalogue;
};

class BenchScene {
 public:
  explicit BenchScene(const BenchSceneDesc& desc = {});
  ~BenchScene();
  BenchScene(const BenchScene&) = delete;
  BenchScene& operator=(const BenchScene&) = delete;

  engine::Scene& scene() { return *scene_; }
  game::GameController& controller() const;
  game::MenuScrollView& menu() const;
  game::LevelsManager& levels() const;

  // Draws every frame that names no renderer with this one, calling `present` after each (the
  // null renderer and nothing until then).
  void draw_with(engine::Renderer& renderer, std::function<void()> present);

  // One frame as the runner plays it. `feed` writes this frame's input after the input edges
  // are reset.
  void frame(engine::Renderer& renderer, const std::function<void()>& feed = {});
  void frame(const std::function<void()>& feed = {});
  // The same frame with the scene's logic and the drawing timed apart, in seconds.
  struct FrameTimes {
    double logic;
    double draw;
  };
  FrameTimes timed_frame(engine::Renderer& renderer, const std::function<void()>& feed = {});

  // Starts `level` and plays frames up to and including the one in which its object is built;
  // returns that frame's times.
  FrameTimes start_level(const game::LevelData& level);
  // Plays frames until the intro has ended and the level takes input.
  void finish_intro();
  // Back to the menu, played until the menu is shown and the fade is gone.
  void back_to_menu();

  engine::NullRenderer& null_renderer() { return null_renderer_; }

 private:
  engine::InstalledPlatform platform_;  // outlives the game built on it
  std::unique_ptr<scene::GameScene> game_;
  std::unique_ptr<engine::Scene> scene_;
  engine::SceneRenderer scene_renderer_;
  engine::NullRenderer null_renderer_;
  engine::Renderer* renderer_ = &null_renderer_;
  std::function<void()> present_;
};

}  // namespace shardsight::bench
