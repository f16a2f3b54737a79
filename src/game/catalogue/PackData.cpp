// A pack of twelve levels whose objects live in one resource folder.
#include "game/catalogue/PackData.hpp"

#include "game/catalogue/OwnPackData.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/catalogue/PremiumPackData.hpp"

#include <utility>

namespace shardsight::game {

PackData::PackData(std::string folderName) : folderName(std::move(folderName)) {}

PackData::~PackData() = default;

bool IsPremium(const PackData& pack) {
  return dynamic_cast<const PremiumPackData*>(&pack) != nullptr;
}

bool IsOwn(const PackData& pack) {
  return dynamic_cast<const OwnPackData*>(&pack) != nullptr;
}

std::string PackObjectsFolder(const std::string& folderName) {
  return "PolyObjects/Free/" + folderName;
}

void PackData::Init(int packId) {
  id = packId;
  const bool premium = IsPremium(*this);
  polyObjectsLoader = std::make_unique<PolyObjectsLoader>(PackObjectsFolder(folderName));
  // Always exactly packSize levels: whatever else the folder holds is never shown.
  levels.clear();
  levels.reserve(packSize);
  for (int i = 0; i < packSize; ++i) {
    levels.push_back(LevelData{.packId = id,
                               .idInPack = i,
                               .isPremium = premium,
                               .polyObjectsLoader = polyObjectsLoader.get()});
  }
}

}  // namespace shardsight::game
