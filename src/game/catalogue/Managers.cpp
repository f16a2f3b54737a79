// The shared access point for the manager components on the scene object tagged "Managers".
#include "game/catalogue/Managers.hpp"

#include "engine/scene/Event.hpp"
#include "engine/scene/Scene.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/progress/PlayerManager.hpp"

#include <stdexcept>
#include <string>

namespace shardsight::game {
namespace {

// Remembers the tagged object and its three manager components, so the scene is searched once per
// generation and not on each call. Each component accessor runs Find, which throws when there is
// no active scene or no tagged object, and then Require, which throws when its own component is
// absent. One missing manager therefore stops only the accessor that asks for it.
struct Found {
  std::uint64_t generation = 0;
  engine::SceneObject* managersObject = nullptr;
  game::PlayerManager* playerManager = nullptr;
  game::LevelsManager* levelsManager = nullptr;
  game::ThemeManager* themeManager = nullptr;
};

// The pointers own nothing and hold only for the scene of the stored generation, so they are read
// after Find has compared it.
Found found;

// The message names the managers' object, so Find must have succeeded before this is called.
template <class T>
T& Require(T* component, const char* name) {
  if (!component) {
    throw std::runtime_error("the scene object tagged \"Managers\" (" +
                             found.managersObject->name() + ") has no " + name);
  }
  return *component;
}

}  // namespace

void Managers::Find() {
  engine::Scene* scene = engine::Scene::active();
  if (!scene) throw std::logic_error("no scene is active to find the managers in");
  // The null test covers the first use, when the starting generation 0 says nothing about a scene.
  if (found.managersObject && found.generation == scene->generation()) return;
  engine::SceneObject* object = scene->find_with_tag("Managers");
  if (!object) throw std::runtime_error("no active scene object is tagged \"Managers\"");
  // A component that is not there is stored as null and not searched for again until the
  // generation changes.
  found = Found{.generation = scene->generation(),
                .managersObject = object,
                .playerManager = object->get_component<game::PlayerManager>(),
                .levelsManager = object->get_component<game::LevelsManager>(),
                .themeManager = object->get_component<game::ThemeManager>()};
}

engine::SceneObject& Managers::managersObject() {
  Find();
  return *found.managersObject;
}

game::PlayerManager& Managers::PlayerManager() {
  Find();
  return Require(found.playerManager, "PlayerManager");
}

game::LevelsManager& Managers::LevelsManager() {
  Find();
  return Require(found.levelsManager, "LevelsManager");
}

game::ThemeManager& Managers::ThemeManager() {
  Find();
  return Require(found.themeManager, "ThemeManager");
}

void Managers::StopListening(engine::Subscription& subscription) {
  // The lookup runs Find, so this throws too when no scene is active.
  if (managersObject().active_in_hierarchy()) subscription.reset();
}

}  // namespace shardsight::game
