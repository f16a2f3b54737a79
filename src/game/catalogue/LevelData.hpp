// One level: where it sits among the packs and where its object comes from.
#pragma once

#include "engine/scene/Template.hpp"

#include <string>

namespace shardsight::game {

class PolyObjectsLoader;

class LevelData {
 public:
  int packId = 0;
  int idInPack = 0;
  bool isPremium = false;
  // The pack's loader, shared by the pack's levels.
  PolyObjectsLoader* polyObjectsLoader = nullptr;
  // A level the player made (or opened from a link) has its stable key ("u…"); empty for a
  // shipped level.
  std::string ownKey = {};

  // Numbers the levels of one kind consecutively across their packs; free and premium levels
  // share the numbers, so a level is identified by this together with isPremium.
  int idInGroup() const;

  // The level's object template, loading the pack's objects on first use; callers instantiate it.
  const engine::Template& GetPolyObject() const;
};

// The first three levels of the first free pack carry the tutorial: a restricted drag, the hand
// that shows it, fixed starting orientations and no solve delay.
bool IsTutorialLevel(const LevelData& level);

bool IsOwnLevel(const LevelData& level);

}  // namespace shardsight::game
