// The play bot of --autoplay: plays levels for QA and tests through the real input path only.
//
// Each frame it looks at the game as a player would (which screen, where the buttons are, how the
// picture is turned) and answers with pointer events in window pixels: on the menu it taps the
// next open, unsolved level, scrolling as needed; in a level it drags the shards to the solution
// as a horizontal, a vertical and a horizontal drag, holding still before it lifts so that no
// coasting is left, and corrects with small drags; it waits for the result and taps the menu
// button. The first three levels only take their tutorial's drag, which the bot repeats until
// the picture snaps together. A level that turns out to be unavailable (its file is broken: the
// game stays on the menu and says so in a panel) is skipped after closing the panel. When no
// open, unsolved level is left it plays the solved ones again, in menu order after the last
// level played, so that long runs play as many levels as asked.
#pragma once

#include "engine/math/Types.hpp"

#include <cstdint>
#include <deque>
#include <set>
#include <string>

namespace shardsight::engine {
class Input;
class SceneObject;
}  // namespace shardsight::engine
namespace shardsight::game {
class LevelData;
struct OwnPanels;
}  // namespace shardsight::game
namespace shardsight::scene {
class GameScene;
}

namespace shardsight::app {

class PlayBot {
 public:
  PlayBot(const scene::GameScene& game, int levels) : game_(game), levels_left_(levels) {}

  // Called at the start of every frame, before the scene's frame.
  void feed(engine::Input& input);

  int levels_played() const { return levels_played_; }

 private:
  struct Step {
    enum class Kind { Down, Move, Up, Wait } kind;
    engine::Vec2 at{0.0f};  // game pixels, origin bottom-left
  };

  // Where the centre of a widget's rectangle is on screen, in game pixels.
  static engine::Vec2 screen_center(const engine::SceneObject& widget);

  // The panel over the menu that the bot closes before anything else, if one is open.
  engine::SceneObject* open_panel() const;
  const game::OwnPanels& own_panels() const;
  void plan_menu();
  // The next level to tap: the first open, unsolved one, else the next solved one after the
  // last level played; null when no level can be played.
  const game::LevelData* next_level() const;
  void plan_level();
  void plan_result();
  // A press at `from`, moved in steps to `to`, held still, and lifted.
  void stroke(engine::Vec2 from, engine::Vec2 to, int steps);
  void tap(engine::Vec2 at);
  void wait(int frames);
  // Turns about world y by `degrees` with horizontal strokes (or about x with vertical ones).
  void drag_turn(float degrees, bool vertical);

  const scene::GameScene& game_;
  int levels_left_;
  int levels_played_ = 0;
  bool was_solved_ = false;
  std::set<std::string> unavailable_;  // level keys
  std::deque<Step> steps_;
  engine::Vec2 pointer_{0.0f};
};

}  // namespace shardsight::app
