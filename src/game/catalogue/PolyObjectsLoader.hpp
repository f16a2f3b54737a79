// Loads a pack's level objects from the packaged resources, once, on the first request.
#pragma once

#include "engine/scene/Template.hpp"

#include <optional>
#include <string>
#include <vector>

namespace shardsight::game {

class PolyObjectsLoader {
 public:
  explicit PolyObjectsLoader(std::string path);
  // Objects already made (the player's own levels): nothing is loaded from the resources.
  PolyObjectsLoader(std::string path, std::vector<engine::Template> objects);

  std::string path;
  // Absent until the first request; then the folder's templates, in the loader's order, as many
  // as a pack has levels at most.
  std::optional<std::vector<engine::Template>> polyObjects;

  // Says in one line each what makes levels of the pack unavailable: a folder with fewer
  // objects than the pack has levels, a file that is not a level; and in one line which files
  // the pack does not show, unread.
  void LoadObjects();
  // Throws std::out_of_range when the folder holds no object with this index.
  const engine::Template& GetPolyObject(int id);
  // Whether the object exists and builds; loading the folder has said why when it does not.
  bool IsAvailable(int id);
};

}  // namespace shardsight::game
