// The pack of the player's own levels.
#include "game/catalogue/OwnPackData.hpp"

#include "engine/Log.hpp"
#include "engine/platform/OwnLevelStorage.hpp"
#include "engine/render/GltfLoader.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "maker/LevelMesh.hpp"

#include <exception>
#include <vector>

namespace shardsight::game {

// Turns stored meshes into the levels of the own pack. OwnLevelTemplate encodes a mesh as GLB and
// passes it to the level loader, and Reload does this for each stored key, gathers the templates
// that pass and builds one loader with one level per template.
engine::Template OwnLevelTemplate(const std::string& key, const maker::LevelMesh& mesh) {
  return engine::load_level_template(maker::encode_glb(mesh, key), key);
}

void OwnPackData::Reload() {
  engine::OwnLevelStorage& storage = engine::own_level_storage();
  std::vector<std::string> keys;
  std::vector<engine::Template> objects;
  for (const std::string& key : storage.keys()) {
    try {
      engine::Template object = OwnLevelTemplate(key, storage.read(key));
      // Thrown so that a fault ends in the same log line as a failed read, and the loop goes on
      // with the next key.
      if (!object.fault.empty()) throw std::runtime_error(object.fault);
      // Both lists grow together and only after the checks, so an index means the same level in
      // both: when the second of three keys fails, the third gets index 1.
      objects.push_back(std::move(object));
      keys.push_back(key);
    } catch (const std::exception& e) {
      engine::log_error("level", std::string("own level ") + key + ": " + e.what() +
                                     "; it is left out of the menu");
    }
  }
  polyObjectsLoader = std::make_unique<PolyObjectsLoader>(kFolderName, std::move(objects));
  // The old levels point to the loader just replaced, so they must go before anything uses them.
  levels.clear();
  levels.reserve(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    levels.push_back(LevelData{.packId = id,
                               .idInPack = static_cast<int>(i),
                               .isPremium = false,
                               .polyObjectsLoader = polyObjectsLoader.get(),
                               .ownKey = keys[i]});
  }
}

}  // namespace shardsight::game
