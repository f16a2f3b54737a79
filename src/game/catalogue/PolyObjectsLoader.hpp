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

  std::string path;
  // Absent until the first request; then every template of the folder, in the loader's order.
  std::optional<std::vector<engine::Template>> polyObjects;

  void LoadObjects();
  // Throws std::out_of_range when the folder holds no object with this index.
  const engine::Template& GetPolyObject(int id);
};

}  // namespace shardsight::game
