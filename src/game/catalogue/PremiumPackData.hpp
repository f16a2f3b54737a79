// A premium pack: always open; being of this class is what makes a pack and its levels premium.
#pragma once

#include "game/catalogue/PackData.hpp"

#include <string>
#include <utility>

namespace shardsight::game {

class PremiumPackData final : public PackData {
 public:
  explicit PremiumPackData(std::string folderName = {}) : PackData(std::move(folderName)) {}
};

}  // namespace shardsight::game
