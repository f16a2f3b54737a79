// The level catalogue: the two pack lists of the scene and the order the menu shows them in.
#pragma once

#include "engine/scene/Component.hpp"
#include "game/catalogue/FreePackData.hpp"
#include "game/catalogue/PremiumPackData.hpp"

#include <memory>
#include <vector>

namespace shardsight::game {

// On the scene object tagged "Managers". The scene assembly fills the lists before the scene
// loads; the packs are built when the component is created, before any component starts.
class LevelsManager : public engine::Component {
 public:
  std::vector<std::unique_ptr<FreePackData>> freePacks;
  std::vector<std::unique_ptr<PremiumPackData>> premiumPacks;
  // One free pack, then a premium pack after every two further free packs; when one list runs
  // out the rest of the other follows.
  std::vector<PackData*> packsInOrder;

  // Throws std::out_of_range when the level's packId is outside its list.
  PackData& GetPackFromLevel(const LevelData& level) const;

 protected:
  void on_create() override;
};

}  // namespace shardsight::game
