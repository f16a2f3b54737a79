// Loads a pack's level objects from the packaged resources, once, on the first request.
#include "game/catalogue/PolyObjectsLoader.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"
#include "engine/platform/Resources.hpp"
#include "game/catalogue/PackData.hpp"

#include <stdexcept>
#include <utility>

namespace shardsight::game {

// Reads a pack's folder on the first question about one of its objects, then answers from memory.
// GetPolyObject and IsAvailable both call LoadObjects while `polyObjects` is absent. An empty
// vector already counts as loaded, so an empty folder is not read again at the next question. A
// template with a fault keeps its place in the vector, so the ids after it do not shift.
PolyObjectsLoader::PolyObjectsLoader(std::string path) : path(std::move(path)) {}

// Even an empty `objects` gives the optional a value, so neither query goes on to LoadObjects.
PolyObjectsLoader::PolyObjectsLoader(std::string path, std::vector<engine::Template> objects)
    : path(std::move(path)), polyObjects(std::move(objects)) {}

namespace {

// "a.glb, b.glb and 3 more": the names a folder holds past what a pack shows.
std::string unread_list(const engine::FolderTemplates& folder) {
  std::string list;
  for (std::size_t i = 0; i < folder.unread_names.size(); ++i) {
    // True only when nothing is left to count after this name: three names of 3 unread give "a, b
    // and c", while three names of 5 give "a, b, c and 2 more".
    const bool last = i + 1 == folder.unread_names.size() && folder.unread == i + 1;
    list += i == 0 ? "" : last ? " and " : ", ";
    list += engine::quoted_for_line(folder.unread_names[i]);
  }
  if (folder.unread > folder.unread_names.size()) {
    list += " and " + std::to_string(folder.unread - folder.unread_names.size()) + " more";
  }
  return list;
}

}  // namespace

void PolyObjectsLoader::LoadObjects() {
  const auto shown = static_cast<std::size_t>(PackData::packSize);
  engine::FolderTemplates folder = engine::resources().load_templates(path, shown);
  polyObjects = std::move(folder.templates);
  // Templates with a fault are counted too, since they hold a slot; the loop at the end reports
  // those.
  const std::size_t count = polyObjects->size();
  const std::string levels = std::to_string(PackData::packSize);
  if (count == 0) {
    engine::log_error("level", path +
                                   " holds no level files (is the folder missing?); the pack's " +
                                   levels + " levels are unavailable");
  } else if (count < static_cast<std::size_t>(PackData::packSize)) {
    engine::log_error("level", path + " holds " + std::to_string(count) +
                                   " level files; only the first " + std::to_string(count) +
                                   " of the pack's " + levels + " levels can be played");
  }
  if (folder.unread > 0) {
    engine::log_warning("level", path + " holds " + std::to_string(count + folder.unread) +
                                     " level files; a pack shows its first " + levels + ", not " +
                                     unread_list(folder));
  }
  for (const engine::Template& object : *polyObjects) {
    if (object.fault.empty()) continue;
    // A copy, because the template must keep its fault for IsAvailable; the full stop goes so that
    // the sentence can run on.
    std::string fault = object.fault;
    if (fault.back() == '.') fault.pop_back();
    engine::log_error("level", fault + "; the level is unavailable");
  }
}

const engine::Template& PolyObjectsLoader::GetPolyObject(int id) {
  if (!polyObjects) LoadObjects();
  // With 9 objects, ids 0 to 8 pass. A template with a fault is still returned: only IsAvailable
  // looks at that.
  if (id < 0 || static_cast<std::size_t>(id) >= polyObjects->size()) {
    throw std::out_of_range("level object " + std::to_string(id) + " of " + path +
                            " does not exist: the folder holds " +
                            std::to_string(polyObjects->size()) + " objects");
  }
  return (*polyObjects)[static_cast<std::size_t>(id)];
}

bool PolyObjectsLoader::IsAvailable(int id) {
  if (!polyObjects) LoadObjects();
  return id >= 0 && static_cast<std::size_t>(id) < polyObjects->size() &&
         (*polyObjects)[static_cast<std::size_t>(id)].fault.empty();
}

}  // namespace shardsight::game
