// The desktop's own levels: one ordinary level file per level, <data dir>/own-levels/<key>.glb.
//
// The files are what polyize and the game read (encode_glb of the mesh, the mesh named after the
// key), read back through the game's confined, size-limited level loader with the folder as its
// root. The order they were kept in is the file "order" beside them, one key a line, read up to
// 64 KB; a level file the list does not name (copied in by hand) comes after the listed ones, by
// name. A file is written whole under a temporary name of its own (".<pid>.part") and then
// renamed, so a crash leaves the old one or the new; what a broken-off write left is removed at
// the next keep. Copies of the game sharing the folder keep one at a time (a lock on the folder).
// Faults are RefusedError: a read-only folder, a full disk, an own-levels that is no folder.
#pragma once

#include "engine/platform/OwnLevelStorage.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace shardsight::engine {

class FolderOwnLevelStorage : public OwnLevelStorage {
 public:
  static constexpr const char* folder_name = "own-levels";

  // The folder is made on the first write.
  explicit FolderOwnLevelStorage(std::filesystem::path data_dir);

  std::vector<std::string> keys() override;
  maker::LevelMesh read(const std::string& key) override;
  void write(const std::string& key, const maker::LevelMesh& mesh) override;
  void remove(const std::string& key) override;

  std::filesystem::path file_of(const std::string& key) const;

 private:
  std::vector<std::string> listed_keys() const;
  void make_folder() const;
  void write_order(const std::vector<std::string>& keys) const;

  std::filesystem::path folder_;
};

// Whether `key` has the form of an own level's key: "u" and ten lower-case hex digits. Nothing
// else names a file in the folder.
bool is_own_level_key(const std::string& key);

}  // namespace shardsight::engine
