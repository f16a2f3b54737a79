// Loads a pack's level objects from the packaged resources, once, on the first request.
#include "game/catalogue/PolyObjectsLoader.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "game/catalogue/PackData.hpp"

#include <stdexcept>
#include <utility>

namespace shardsight::game {

// Gives a pack's templates out by index. Made with a path alone, it loads the folder on the first
// GetPolyObject or IsAvailable call; made with ready objects, the list is present from the start
// and neither call loads. A template with a fault keeps its place in the list, so the levels after
// it keep their index.
PolyObjectsLoader::PolyObjectsLoader(std::string path) : path(std::move(path)) {}

PolyObjectsLoader::PolyObjectsLoader(std::string path, std::vector<engine::Template> objects)
    : path(std::move(path)), polyObjects(std::move(objects)) {}

void PolyObjectsLoader::LoadObjects() {
  // An empty result still counts as loaded, so an empty folder is reported once and not on each
  // request. If the load throws, the list stays absent and the next request tries again.
  polyObjects = engine::resources().load_templates(path);
  const std::size_t count = polyObjects->size();
  const std::string levels = std::to_string(PackData::packSize);
  if (count == 0) {
    engine::log_error("level", path +
                                   " holds no level files (is the folder missing?); the pack's " +
                                   levels + " levels are unavailable");
  } else if (count < static_cast<std::size_t>(PackData::packSize)) {
    // With 9 files the levels with idInPack 9, 10 and 11 have no object. A folder with more than
    // packSize files gets no message.
    engine::log_error("level", path + " holds " + std::to_string(count) +
                                   " level files; only the first " + std::to_string(count) +
                                   " of the pack's " + levels + " levels can be played");
  }
  for (const engine::Template& object : *polyObjects) {
    if (object.fault.empty()) continue;
    std::string fault = object.fault;
    // The sentence goes on after the fault, so its closing full stop is dropped; the test above
    // ensures that back() has a character to read.
    if (fault.back() == '.') fault.pop_back();
    engine::log_error("level", fault + "; the level is unavailable");
  }
}

const engine::Template& PolyObjectsLoader::GetPolyObject(int id) {
  if (!polyObjects) LoadObjects();
  if (id < 0 || static_cast<std::size_t>(id) >= polyObjects->size()) {
    throw std::out_of_range("level object " + std::to_string(id) + " of " + path +
                            " does not exist: the folder holds " +
                            std::to_string(polyObjects->size()) + " objects");
  }
  // The template may carry a fault, which this does not check; IsAvailable does. The reference
  // points into the list and ends when the list is loaded anew.
  return (*polyObjects)[static_cast<std::size_t>(id)];
}

bool PolyObjectsLoader::IsAvailable(int id) {
  if (!polyObjects) LoadObjects();
  return id >= 0 && static_cast<std::size_t>(id) < polyObjects->size() &&
         (*polyObjects)[static_cast<std::size_t>(id)].fault.empty();
}

}  // namespace shardsight::game
