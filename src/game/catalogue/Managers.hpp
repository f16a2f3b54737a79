// The shared access point for the manager components on the scene object tagged "Managers".
#pragma once

#include <cstdint>

namespace shardsight::engine {
class SceneObject;
}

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

 private:
  static void Find();
};

}  // namespace shardsight::game
