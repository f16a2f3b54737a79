// The level catalogue: the two pack lists of the scene and the order the menu shows them in.
#include "game/catalogue/LevelsManager.hpp"

#include "engine/platform/OwnLevelStorage.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"

#include <stdexcept>
#include <string>

namespace shardsight::game {

// Creating the component numbers every pack by its place in its list, merges the two lists into
// menu order and reads the own pack from storage. Later changes to own levels go to the storage
// first and then through ReloadOwnPack, which rebuilds the pack and raises the event. A linked
// level lives beside the packs, in the three linked members, and opening one writes nothing to the
// storage. GetPackFromLevel leads from a level back to its pack by the numbers given at creation.
void LevelsManager::on_create() {
  for (std::size_t i = 0; i < freePacks.size(); ++i) freePacks[i]->Init(static_cast<int>(i));
  for (std::size_t i = 0; i < premiumPacks.size(); ++i) premiumPacks[i]->Init(static_cast<int>(i));

  packsInOrder.clear();
  std::size_t nextFree = 0;
  std::size_t nextPremium = 0;
  int freeDue = 1;
  // With five free packs F0 to F4 and two premium packs P0 and P1 the order becomes F0, P0, F1,
  // F2, P1, F3, F4.
  while (nextFree < freePacks.size() || nextPremium < premiumPacks.size()) {
    const bool freeLeft = nextFree < freePacks.size();
    // Once the premium list is used up the first test decides alone, so freeDue may run below zero
    // without effect.
    if (nextPremium >= premiumPacks.size() || (freeLeft && freeDue != 0)) {
      packsInOrder.push_back(freePacks[nextFree++].get());
      --freeDue;
    } else {
      packsInOrder.push_back(premiumPacks[nextPremium++].get());
      freeDue = 2;
    }
  }
  ownPack->Reload();
  // Reload replaces the levels inside the pack, not the pack, so this pointer holds through later
  // reloads.
  packsInOrder.push_back(ownPack.get());
}

void LevelsManager::ReloadOwnPack() {
  ownPack->Reload();
  // Raised last, so listeners that look up levels find the new ones.
  OnOwnLevelsChanged.raise();
}

const LevelData& LevelsManager::KeepOwnLevel(const std::string& key, const maker::LevelMesh& mesh) {
  const engine::Template object = OwnLevelTemplate(key, mesh);
  // Checked before the write, so a mesh with a fault never reaches the storage.
  if (!object.fault.empty()) throw std::runtime_error(object.fault);
  engine::own_level_storage().write(key, mesh);
  ReloadOwnPack();
  // The reload made new level objects and leaves out what it cannot read, so the level is looked
  // up by key and may be absent.
  const LevelData* kept = FindOwnLevel(key);
  if (!kept) throw std::runtime_error("the level " + key + " was kept but cannot be read back");
  return *kept;
}

void LevelsManager::DeleteOwnLevel(const std::string& key) {
  engine::own_level_storage().remove(key);
  ReloadOwnPack();
}

const LevelData* LevelsManager::FindOwnLevel(const std::string& key) const {
  for (const LevelData& level : ownPack->levels) {
    if (level.ownKey == key) return &level;
  }
  return nullptr;
}

const LevelData& LevelsManager::OpenLinkedLevel(const std::string& key,
                                                const maker::LevelMesh& mesh) {
  engine::Template object = OwnLevelTemplate(key, mesh);
  // No member has changed yet, so a link that fails here leaves the previous linked level
  // playable.
  if (!object.fault.empty()) throw std::runtime_error(object.fault);
  std::vector<engine::Template> objects;
  objects.push_back(std::move(object));
  linkedObject_ = std::make_unique<PolyObjectsLoader>("link", std::move(objects));
  // Index 0 is the single template of the new loader. Assigning over a held level reuses the same
  // object, so a reference from an earlier call then shows the new level.
  linkedLevel_ = LevelData{.packId = ownPack->id,
                           .idInPack = 0,
                           .isPremium = false,
                           .polyObjectsLoader = linkedObject_.get(),
                           .ownKey = key};
  linkedMesh_ = mesh;
  return *linkedLevel_;
}

PackData& LevelsManager::GetPackFromLevel(const LevelData& level) const {
  // Answered first, because an own level's packId is no index into either list and would otherwise
  // pick a free pack.
  if (IsOwnLevel(level)) return *ownPack;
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
