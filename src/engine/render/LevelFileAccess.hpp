// Reading a level file, and the files it names, without reaching outside its folder.
//
// Level files come from players too, so a level file, and the buffers and images it names, are
// read only from the level's own folder (symbolic links resolved), only when they are regular
// files, and never searched for in the current directory; data URIs need no file at all. A
// level file that is a link counts as lying where it leads. Nothing is opened in a way that can
// block (a FIFO is refused, not waited on), and no file larger than kLevelFileByteLimit is read:
// its size is known before a byte of it is.
#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace shardsight::engine {

// Sixteen megabytes: two hundred times the richest shipped level.
inline constexpr std::size_t kLevelFileByteLimit = 16u << 20;

// The file's bytes; throws std::runtime_error saying why not (no "<file>: " prefix), also when
// the file is a link to one outside its folder.
std::vector<unsigned char> read_level_file(const std::filesystem::path& file);

// tinygltf's file access for one level file: the confined reads above, the bytes of every file
// read counted against the same limit.
class LevelFolderAccess {
 public:
  // `level_bytes`: the size of the level file itself, the first of the bytes counted.
  LevelFolderAccess(const std::filesystem::path& level_file, std::size_t level_bytes);
  LevelFolderAccess(const LevelFolderAccess&) = delete;
  LevelFolderAccess& operator=(const LevelFolderAccess&) = delete;

  // Points at this object, which must outlive the loading.
  tinygltf::FsCallbacks callbacks();
  // The folder that tinygltf is to find the level's files in.
  const std::string& folder() const { return folder_; }
  // Why the first file the level named was refused; empty when none was.
  const std::string& refusal() const { return refusal_; }

 private:
  static bool file_exists(const std::string& path, void* self);
  static std::string expand(const std::string& path, void* self);
  static bool read_whole(std::vector<unsigned char>* out, std::string* error,
                         const std::string& path, void* self);
  static bool write_whole(std::string* error, const std::string& path,
                          const std::vector<unsigned char>& bytes, void* self);

  // Empty when the path may be read, else why not.
  std::string check(const std::string& path) const;
  void refuse(const std::string& path, const std::string& why);

  std::string folder_;
  std::filesystem::path real_folder_;
  std::size_t bytes_read_ = 0;
  std::string refusal_;
};

}  // namespace shardsight::engine
