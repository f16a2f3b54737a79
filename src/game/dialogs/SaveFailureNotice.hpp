// A small notice on screen for as long as the player's progress cannot be saved (a full disk, a
// folder that cannot be written, a browser that refuses its storage): the game keeps playing and
// keeps the progress in memory, retrying with every save, and the player should know.
#pragma once

#include "engine/scene/Component.hpp"

namespace shardsight::engine {
class SceneObject;
}

namespace shardsight::game {

// Shows `notice` while the last save failed and hides it once one succeeds. The notice takes
// no taps, so it never stands in the way of play.
class SaveFailureNotice : public engine::Component {
 public:
  // Set in the scene.
  engine::SceneObject* notice = nullptr;

  // Saves happen in frames that draw, or away from the screen.
  float next_change() const override { return engine::kNoChange; }

 protected:
  void on_update() override;
};

}  // namespace shardsight::game
