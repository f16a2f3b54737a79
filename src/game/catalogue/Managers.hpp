// The shared access point for the manager components on the scene object tagged "Managers".
#pragma once

#include <cstdint>

namespace shardsight::engine {
class SceneObject;
class Subscription;
}  // namespace shardsight::engine

namespace shardsight::game {

class PlayerManager;
class LevelsManager;
class ThemeManager;

// Finds the object in the active scene on first use and keeps it; a new scene (told by its
// generation) is searched afresh. Each accessor throws when what it names is not there.
class Managers {
 public:
  Managers() = delete;

  static engine::SceneObject& managersObject();
  static game::PlayerManager& PlayerManager();
  static game::LevelsManager& LevelsManager();
  static game::ThemeManager& ThemeManager();

  // Ends a subscription to a manager's event when its listener is disabled, except while the
  // scene is torn down (the managers' object no longer active): the managers may be half gone by
  // then, so the disable leaves them alone, and the handle undoes what is left, or finds its
  // event gone, when the listener itself goes.
  static void StopListening(engine::Subscription& subscription);

 private:
  static void Find();
};

}  // namespace shardsight::game
