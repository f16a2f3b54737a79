// The desktop's own levels, one level file each in the data folder.
#include "engine/platform/desktop/FolderOwnLevelStorage.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Refusal.hpp"
#include "engine/render/GltfLoader.hpp"
#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <set>
#include <system_error>
#include <thread>

namespace shardsight::engine {
namespace {

constexpr const char* kOrderFile = "order";
constexpr const char* kPartSuffix = ".part";
// The order of about five thousand levels; beyond, the rest follow by name.
constexpr std::size_t kMaxOrderBytes = 64 * 1024;
// How long a keep waits for another copy of the game that is keeping a level in the same folder.
constexpr auto kLockWait = std::chrono::seconds(5);

Refusal refusal_of(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return Refusal::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM:
      return Refusal::ReadOnly;
    case ENOTDIR:
      return Refusal::NotAFolder;
    default:
      return Refusal::NotKept;
  }
}

[[noreturn]] void fail(const std::string& what, int error) {
  throw RefusedError(refusal_of(error), what + ": " + std::strerror(error));
}

// A file descriptor closed on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Another copy of the game on the same data folder keeps its levels one at a time with ours:
// the order file is read, changed and written under this lock.
class FolderLock {
 public:
  explicit FolderLock(const std::filesystem::path& folder,
                      std::chrono::steady_clock::duration wait = kLockWait) {
    folder_.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_.fd < 0) fail("cannot open " + folder.string(), errno);
    const auto give_up = std::chrono::steady_clock::now() + wait;
    while (::flock(folder_.fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) fail("cannot lock " + folder.string(), errno);
      if (std::chrono::steady_clock::now() > give_up) {
        throw RefusedError(Refusal::NotKept,
                           "another copy of the game keeps holding " + folder.string());
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

 private:
  Descriptor folder_;  // closing it lets go of the lock
};

// Written whole under a name of this process's own, then renamed over the file: a crash or a
// full disk leaves the old file or the new, and never half of one.
void write_whole(const std::filesystem::path& file, const void* bytes, std::size_t size) {
  const std::filesystem::path temporary =
      file.string() + "." + std::to_string(::getpid()) + kPartSuffix;
  int error = 0;
  {
    Descriptor out;
    out.fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out.fd < 0) fail("cannot write " + file.string(), errno);
    const auto* at = static_cast<const char*>(bytes);
    for (std::size_t left = size; left > 0 && error == 0;) {
      const ssize_t wrote = ::write(out.fd, at, left);
      if (wrote < 0 && errno != EINTR) error = errno;
      if (wrote > 0) {
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
      }
    }
    // A full disk may only show when the data reaches it.
    if (error == 0 && ::fsync(out.fd) != 0) error = errno;
    if (::close(out.fd) != 0 && error == 0) error = errno;
    out.fd = -1;
  }
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    fail("cannot write " + file.string(), error);
  }
}

// What is left of writes that a crash or an older copy of the game broke off: under the lock,
// no write of ours is under way, and these only take room that saving progress needs.
void remove_stale_parts(const std::filesystem::path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() == kPartSuffix) std::filesystem::remove(path, error);
  }
}

}  // namespace

bool is_own_level_key(const std::string& key) {
  if (key.size() != 11 || key[0] != 'u') return false;
  return std::all_of(key.begin() + 1, key.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

FolderOwnLevelStorage::FolderOwnLevelStorage(std::filesystem::path data_dir)
    : folder_(std::move(data_dir) / folder_name) {
  // At the start too: what a write broke off by a full disk took is room that saving progress
  // needs. Only when no other copy of the game is keeping a level just now.
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) return;
  try {
    const FolderLock lock(folder_, std::chrono::steady_clock::duration::zero());
    remove_stale_parts(folder_);
  } catch (const RefusedError&) {
  }
}

std::filesystem::path FolderOwnLevelStorage::file_of(const std::string& key) const {
  if (!is_own_level_key(key)) throw std::runtime_error("\"" + key + "\" is not an own level's key");
  return folder_ / (key + ".glb");
}

std::vector<std::string> FolderOwnLevelStorage::listed_keys() const {
  std::vector<std::string> keys;
  const std::filesystem::path path = folder_ / kOrderFile;
  // Opened without waiting, in case it is a FIFO; read within bounds, in case it is huge.
  Descriptor in;
  in.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (in.fd < 0) return keys;
  struct stat status {};
  if (::fstat(in.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    log_warning("own levels", path.string() + " is not a file; the levels follow their names");
    return keys;
  }
  std::string text(kMaxOrderBytes, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  if (static_cast<std::size_t>(status.st_size) > kMaxOrderBytes) {
    log_warning("own levels", path.string() + " is larger than " +
                                  std::to_string(kMaxOrderBytes / 1024) +
                                  " KB; the levels it lists beyond follow their names");
  }
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    if (is_own_level_key(line) && std::find(keys.begin(), keys.end(), line) == keys.end())
      keys.push_back(line);
    start = end + 1;
  }
  return keys;
}

std::vector<std::string> FolderOwnLevelStorage::keys() {
  std::set<std::string> present;
  std::error_code error;
  // With the error code, a folder that does not exist yet yields no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() == ".glb" && is_own_level_key(path.stem().string())) {
      present.insert(path.stem().string());
    }
  }
  std::vector<std::string> keys;
  for (const std::string& key : listed_keys()) {
    // erase returns 1 when the key has a file, and leaves in the set just the unlisted ones,
    // already sorted. With files a, b, c and the list c, x, a the result is c, a, b.
    if (present.erase(key) != 0) keys.push_back(key);
  }
  keys.insert(keys.end(), present.begin(), present.end());
  return keys;
}

maker::LevelMesh FolderOwnLevelStorage::read(const std::string& key) {
  const LevelModel model = load_level_model(file_of(key));
  const Mesh& source = *model.mesh;
  maker::LevelMesh mesh;
  // The loader gives colours as drawn on screen (sRGB); a level mesh keeps them linear.
  for (const std::vector<std::uint32_t>& indices : source.submeshes) {
    // Indexing is undone: each index appends its own corner, so shared vertices are repeated. Six
    // indices give 18 position values, 18 normal values and 24 colour values.
    for (const std::uint32_t v : indices) {
      for (int k = 0; k < 3; ++k) mesh.positions.push_back(source.positions[v][k] * model.scale[k]);
      for (int k = 0; k < 3; ++k) mesh.normals.push_back(source.normals[v][k]);
      for (int k = 0; k < 3; ++k)
        mesh.colours.push_back(maker::srgb_to_linear(source.colors[v][k]));
      // Alpha is not an sRGB value, so it is copied unconverted.
      mesh.colours.push_back(source.colors[v][3]);
    }
  }
  return mesh;
}

void FolderOwnLevelStorage::make_folder() const {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder_, error);
  if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    throw RefusedError(Refusal::NotAFolder,
                       "cannot keep levels: " + folder_.string() + " is not a folder");
  }
  std::filesystem::create_directories(folder_, error);
  if (error) fail("cannot make the folder " + folder_.string(), error.value());
}

void FolderOwnLevelStorage::write(const std::string& key, const maker::LevelMesh& mesh) {
  const std::filesystem::path file = file_of(key);
  make_folder();
  const FolderLock lock(folder_);
  remove_stale_parts(folder_);
  std::vector<std::string> order = keys();
  const bool new_key = std::find(order.begin(), order.end(), key) == order.end();
  const std::vector<unsigned char> bytes = maker::encode_glb(mesh, key);
  write_whole(file, bytes.data(), bytes.size());
  if (!new_key) return;  // it keeps its place
  order.push_back(key);
  try {
    write_order(order);
  } catch (const RefusedError&) {
    // Not in the order, it would still show: taken back, so that "not kept" is the truth.
    ::unlink(file.c_str());
    throw;
  }
}

void FolderOwnLevelStorage::remove(const std::string& key) {
  const std::filesystem::path file = file_of(key);
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) return;
  const FolderLock lock(folder_);
  remove_stale_parts(folder_);
  if (::unlink(file.c_str()) != 0 && errno != ENOENT) fail("cannot delete " + file.string(), errno);
  std::vector<std::string> order = keys();
  order.erase(std::remove(order.begin(), order.end(), key), order.end());
  write_order(order);
}

void FolderOwnLevelStorage::write_order(const std::vector<std::string>& keys) const {
  std::string text;
  for (const std::string& key : keys) text += key + "\n";
  write_whole(folder_ / kOrderFile, text.data(), text.size());
}

}  // namespace shardsight::engine
