// The pack of the player's own levels, last in the menu: the levels kept, in the order kept.
#pragma once

#include "engine/scene/Template.hpp"
#include "game/catalogue/PackData.hpp"
#include "maker/LevelMesh.hpp"

#include <string>

namespace shardsight::game {

class OwnPackData final : public PackData {
 public:
  static constexpr const char* kFolderName = "own-levels";

  OwnPackData() : PackData(kFolderName) {}

  // Reads every kept level from the installed own-level storage, anew. A level that cannot be
  // read, or is not a level the game can play, is said in one line and left out; what is stored
  // stays as it was. The levels are made anew: references to the old ones end here.
  void Reload();
};

// The level object of a made level, read through the game's level loader (the same checks and
// limits as a level file); a level that fails them keeps its fault in `fault`.
engine::Template OwnLevelTemplate(const std::string& key, const maker::LevelMesh& mesh);

}  // namespace shardsight::game
