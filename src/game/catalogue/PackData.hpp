// A pack of twelve levels whose objects live in one resource folder.
#pragma once

#include "game/catalogue/LevelData.hpp"

#include <memory>
#include <string>
#include <vector>

namespace shardsight::game {

class PolyObjectsLoader;

// Abstract: a pack is a FreePackData, a PremiumPackData or the player's OwnPackData, and its
// class is what tells them apart.
// Packs are not copied: levels and loader are referred to by address for the rest of the run.
class PackData {
 public:
  static constexpr int packSize = 12;

  PackData(const PackData&) = delete;
  PackData& operator=(const PackData&) = delete;
  virtual ~PackData() = 0;

  std::string folderName;
  int id = 0;
  std::vector<LevelData> levels;

  // Numbers the pack within its own list and makes its levels; nothing is loaded yet.
  void Init(int id);

 protected:
  explicit PackData(std::string folderName);

  std::unique_ptr<PolyObjectsLoader> polyObjectsLoader;
};

// Where a pack's level objects are, by its folder name: premium packs keep theirs under the same
// base folder as free ones.
std::string PackObjectsFolder(const std::string& folderName);

// Whether the pack is a PremiumPackData: its class is what marks a pack, and its levels, premium.
bool IsPremium(const PackData& pack);
// Whether the pack is the player's own (OwnPackData).
bool IsOwn(const PackData& pack);

}  // namespace shardsight::game
