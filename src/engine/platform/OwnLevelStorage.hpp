// Where the player's own levels are kept between runs, and the in-memory twin for tests.
#pragma once

#include "maker/LevelMesh.hpp"

#include <map>
#include <string>
#include <vector>

namespace shardsight::engine {

// Levels are named by their stable key ("u…"). Every fault is thrown as a one-line reason.
class OwnLevelStorage {
 public:
  virtual ~OwnLevelStorage() = default;

  // In the order they were kept.
  virtual std::vector<std::string> keys() = 0;
  // Throws when the level is not there or cannot be read as a level.
  virtual maker::LevelMesh read(const std::string& key) = 0;
  // Keeps the level last in the order; writing a key already kept replaces it in place.
  virtual void write(const std::string& key, const maker::LevelMesh& mesh) = 0;
  // Removing a key not kept does nothing.
  virtual void remove(const std::string& key) = 0;
};

// Keeps the levels for the run only: the null twin of every back end.
class MemoryOwnLevelStorage : public OwnLevelStorage {
 public:
  std::vector<std::string> keys() override { return order_; }
  maker::LevelMesh read(const std::string& key) override;
  void write(const std::string& key, const maker::LevelMesh& mesh) override;
  void remove(const std::string& key) override;

 private:
  std::vector<std::string> order_;
  std::map<std::string, maker::LevelMesh> meshes_;
};

// The own-level storage of the installed platform (Platform.hpp).
OwnLevelStorage& own_level_storage();

}  // namespace shardsight::engine
