// One level: where it sits among the packs and where its object comes from.
#include "game/catalogue/LevelData.hpp"

#include "game/catalogue/PackData.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"

namespace shardsight::game {

int LevelData::idInGroup() const {
  return idInPack + packId * PackData::packSize;
}

const engine::Template& LevelData::GetPolyObject() const {
  return polyObjectsLoader->GetPolyObject(idInPack);
}

bool IsTutorialLevel(const LevelData& level) {
  return !level.isPremium && !IsOwnLevel(level) && level.idInGroup() <= 2;
}

bool IsOwnLevel(const LevelData& level) {
  return !level.ownKey.empty();
}

}  // namespace shardsight::game
