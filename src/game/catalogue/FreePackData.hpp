// A free pack: opened by the stars won in the packs before it.
#pragma once

#include "game/catalogue/PackData.hpp"

#include <string>
#include <utility>

namespace shardsight::game {

class FreePackData final : public PackData {
 public:
  explicit FreePackData(std::string folderName = {}) : PackData(std::move(folderName)) {}
};

}  // namespace shardsight::game
