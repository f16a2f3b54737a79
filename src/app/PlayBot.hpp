// The play bot of --autoplay: plays levels for QA and tests through the real input path only.
//
// Each frame it looks at the game as a player would (which screen, where the buttons are, how the
// picture is turned) and answers with input events, of a pointer, the keyboard or a gamepad as
// asked: on the menu it presses the next open, unsolved level, scrolling as needed; in a level it
// turns the shards to the solution as a turn about the vertical axis, one about the horizontal
// and another about the vertical, and corrects with small turns; it waits for the result and
// presses the menu button. The pointer taps and drags, holding still before it lifts so that no
// coasting is left. The keys and the pad press a button by moving the focus to it a step a frame
// (arrows or the d-pad, Tab when the arrows do not get there) and pressing Enter or A; they turn
// by holding an arrow or the stick for as many frames as make the turn with the coasting that
// follows, which they let settle; they close a panel with the back key or B. The first three levels
// only take their tutorial's drag, which the bot repeats until the picture snaps together. A level
// that turns out to be unavailable (its file is broken: the game stays on the menu and says so in a
// panel) is skipped after closing the panel. When no open, unsolved level is left it plays the
// solved ones again, in menu order after the last level played, so that long runs play as many
// levels as asked.
#pragma once

#include "app/Options.hpp"
#include "engine/math/Types.hpp"
#include "engine/platform/Keys.hpp"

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
  PlayBot(const scene::GameScene& game, int levels, BotInput hand = BotInput::Pointer)
      : game_(game), levels_left_(levels), hand_(hand) {}

  // Called at the start of every frame, before the scene's frame.
  void feed(engine::Input& input);

  int levels_played() const { return levels_played_; }

 private:
  struct Step {
    enum class Kind { Down, Move, Up, Wait, Tap, Steer } kind;
    // Game pixels, origin bottom-left, for Down and Move; the direction held, for Steer.
    engine::Vec2 at{0.0f};
    engine::Key key = engine::Key::Enter;  // for Tap
  };

  // Where the centre of a widget's rectangle is on screen, in game pixels.
  static engine::Vec2 screen_center(const engine::SceneObject& widget);

  // The panel over the menu that the bot closes before anything else, if one is open.
  engine::SceneObject* open_panel() const;
  const game::OwnPanels& own_panels() const;
  void plan_menu();
  void plan_menu_by_focus(const std::string& key);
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
  // The same turn by a held arrow key or the stick.
  void steer_turn(float degrees, bool vertical);
  // A button pressed as the hand does: tapped, or focused a step a frame and pressed.
  void press(const engine::SceneObject& button);
  void tap_key(engine::Key key);
  void steer(engine::Vec2 direction);
  // Feeds one step through the keyboard or the pad.
  void feed_keys(const Step& step, engine::Input& input);

  const scene::GameScene& game_;
  int levels_left_;
  BotInput hand_;
  int levels_played_ = 0;
  bool was_solved_ = false;
  std::set<std::string> unavailable_;  // level keys
  std::deque<Step> steps_;
  // What the arrow keys or the stick hold now.
  engine::Vec2 steering_{0.0f};
  // The button the focus is being moved to, and how many steps it has taken.
  const engine::SceneObject* aim_ = nullptr;
  int aim_steps_ = 0;
};

}  // namespace shardsight::app
