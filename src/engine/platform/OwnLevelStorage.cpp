// The in-memory twin of the own-level storage.
#include "engine/platform/OwnLevelStorage.hpp"

#include <algorithm>
#include <stdexcept>

namespace shardsight::engine {

// Levels sit in a map by key, while a separate list holds the order of first writing; write() and
// remove() change both together.
maker::LevelMesh MemoryOwnLevelStorage::read(const std::string& key) {
  const auto found = meshes_.find(key);
  if (found == meshes_.end()) throw std::runtime_error("no own level \"" + key + "\" is kept");
  return found->second;
}

void MemoryOwnLevelStorage::write(const std::string& key, const maker::LevelMesh& mesh) {
  // Must be tested before the assignment below, which adds the key to the map.
  if (!meshes_.contains(key)) order_.push_back(key);
  meshes_[key] = mesh;
}

void MemoryOwnLevelStorage::remove(const std::string& key) {
  meshes_.erase(key);
  order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
}

}  // namespace shardsight::engine
