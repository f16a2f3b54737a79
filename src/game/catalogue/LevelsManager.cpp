// The level catalogue: the two pack lists of the scene and the order the menu shows them in.
#include "game/catalogue/LevelsManager.hpp"

#include <stdexcept>
#include <string>

namespace shardsight::game {

void LevelsManager::on_create() {
  for (std::size_t i = 0; i < freePacks.size(); ++i) freePacks[i]->Init(static_cast<int>(i));
  for (std::size_t i = 0; i < premiumPacks.size(); ++i) premiumPacks[i]->Init(static_cast<int>(i));

  packsInOrder.clear();
  std::size_t nextFree = 0;
  std::size_t nextPremium = 0;
  int freeDue = 1;
  while (nextFree < freePacks.size() || nextPremium < premiumPacks.size()) {
    const bool freeLeft = nextFree < freePacks.size();
    if (nextPremium >= premiumPacks.size() || (freeLeft && freeDue != 0)) {
      packsInOrder.push_back(freePacks[nextFree++].get());
      --freeDue;
    } else {
      packsInOrder.push_back(premiumPacks[nextPremium++].get());
      freeDue = 2;
    }
  }
}

PackData& LevelsManager::GetPackFromLevel(const LevelData& level) const {
  const std::size_t count = level.isPremium ? premiumPacks.size() : freePacks.size();
  if (level.packId < 0 || static_cast<std::size_t>(level.packId) >= count) {
    throw std::out_of_range(std::string(level.isPremium ? "premium" : "free") + " pack " +
                            std::to_string(level.packId) + " does not exist: there are " +
                            std::to_string(count));
  }
  const auto index = static_cast<std::size_t>(level.packId);
  if (level.isPremium) return *premiumPacks[index];
  return *freePacks[index];
}

}  // namespace shardsight::game
