// The pack lists of content/catalogue.json, which the scene hands to the LevelsManager.
#pragma once

#include "game/catalogue/FreePackData.hpp"
#include "game/catalogue/PremiumPackData.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace shardsight::game {

// {"freePacks": [{"folderName": "cats"}, ...], "premiumPacks": [{"folderName": "..."}, ...]}
struct Catalogue {
  std::vector<std::unique_ptr<FreePackData>> freePacks;
  std::vector<std::unique_ptr<PremiumPackData>> premiumPacks;

  // Throws std::runtime_error naming `fileName` and what is wrong where.
  static Catalogue FromJson(std::string_view text, std::string_view fileName);
  // The packaged resource "catalogue".
  static Catalogue Load();
};

}  // namespace shardsight::game
