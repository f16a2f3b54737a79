// The level catalogue: the two pack lists of the scene, the player's own pack after them, and
// the order the menu shows them in.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "game/catalogue/FreePackData.hpp"
#include "game/catalogue/OwnPackData.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/catalogue/PremiumPackData.hpp"
#include "maker/LevelMesh.hpp"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shardsight::game {

// On the scene object tagged "Managers". The scene assembly fills the lists before the scene
// loads; the packs are built when the component is created, before any component starts.
class LevelsManager : public engine::Component {
 public:
  std::vector<std::unique_ptr<FreePackData>> freePacks;
  std::vector<std::unique_ptr<PremiumPackData>> premiumPacks;
  // The player's own levels, read from the installed own-level storage when the component is
  // created.
  std::unique_ptr<OwnPackData> ownPack = std::make_unique<OwnPackData>();
  // One free pack, then a premium pack after every two further free packs; when one list runs
  // out the rest of the other follows. The own pack comes last.
  std::vector<PackData*> packsInOrder;
  // Raised after the own pack was read anew: its levels are new objects, the old ones are gone.
  engine::Event OnOwnLevelsChanged;

  // Throws std::out_of_range when the level's packId is outside its list.
  PackData& GetPackFromLevel(const LevelData& level) const;

  // Keeps the level in the own pack (replacing a level of the same key) and reads the pack anew;
  // throws with a one-line reason when it cannot be kept, and then nothing changed.
  const LevelData& KeepOwnLevel(const std::string& key, const maker::LevelMesh& mesh);
  void DeleteOwnLevel(const std::string& key);
  // The own pack's level of this key; null when none is kept.
  const LevelData* FindOwnLevel(const std::string& key) const;

  // A level opened from a link, played without being kept: it stays valid until the next one
  // is opened. Throws with a one-line reason when the level cannot be played.
  const LevelData& OpenLinkedLevel(const std::string& key, const maker::LevelMesh& mesh);
  const LevelData* linkedLevel() const { return linkedLevel_ ? &*linkedLevel_ : nullptr; }
  const maker::LevelMesh& linkedMesh() const { return linkedMesh_; }

 protected:
  void on_create() override;

 private:
  void ReloadOwnPack();

  std::unique_ptr<PolyObjectsLoader> linkedObject_;
  std::optional<LevelData> linkedLevel_;
  maker::LevelMesh linkedMesh_;
};

}  // namespace shardsight::game
