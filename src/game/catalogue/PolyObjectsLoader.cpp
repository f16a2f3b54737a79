// Loads a pack's level objects from the packaged resources, once, on the first request.
#include "game/catalogue/PolyObjectsLoader.hpp"

#include "engine/platform/Resources.hpp"

#include <stdexcept>
#include <utility>

namespace shardsight::game {

PolyObjectsLoader::PolyObjectsLoader(std::string path) : path(std::move(path)) {}

void PolyObjectsLoader::LoadObjects() {
  polyObjects = engine::resources().load_templates(path);
}

const engine::Template& PolyObjectsLoader::GetPolyObject(int id) {
  if (!polyObjects) LoadObjects();
  if (id < 0 || static_cast<std::size_t>(id) >= polyObjects->size()) {
    throw std::out_of_range("level object " + std::to_string(id) + " of " + path +
                            " does not exist: the folder holds " +
                            std::to_string(polyObjects->size()) + " objects");
  }
  return (*polyObjects)[static_cast<std::size_t>(id)];
}

}  // namespace shardsight::game
