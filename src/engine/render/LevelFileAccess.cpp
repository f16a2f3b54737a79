// Reading a level file, and the files it names, without reaching outside its folder.
#include "engine/render/LevelFileAccess.hpp"

#include "engine/LineText.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace shardsight::engine {
namespace fs = std::filesystem;

namespace {

// Owns one descriptor and closes it on every way out, exceptions included. Copying is deleted
// because two owners would close the same number twice; a failed open is held as a negative value
// and not closed.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Rounds down to whole units of 1,048,576 bytes.
std::string megabytes(std::size_t bytes) {
  return std::to_string(bytes >> 20) + " MB";
}

std::string kind_of(mode_t mode) {
  return S_ISDIR(mode) ? "is a directory" : "is not a regular file (a FIFO, a device or a socket)";
}

// A regular file's bytes, `limit` at most; throws std::runtime_error with the reason ("is a
// directory"). The open never blocks: a FIFO opens at once, to be refused by its type.
std::vector<unsigned char> read_regular(const fs::path& file, std::size_t limit) {
  const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    throw std::runtime_error(errno == ENOENT
                                 ? "does not exist"
                                 : std::string("cannot be opened (") + std::strerror(errno) + ")");
  }
  struct stat info {};
  // Asks the open descriptor rather than the path, so type and size belong to the very file that
  // is read below.
  if (::fstat(fd.get(), &info) != 0) {
    throw std::runtime_error(std::string("cannot be read (") + std::strerror(errno) + ")");
  }
  if (!S_ISREG(info.st_mode)) throw std::runtime_error(kind_of(info.st_mode));
  const auto too_large = [](std::size_t size) {
    return std::runtime_error("is " + std::to_string(size) + " bytes; a level and the files it " +
                              "names may hold " + megabytes(kLevelFileByteLimit) + " at most");
  };
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size > limit) throw too_large(size);
  std::vector<unsigned char> bytes(size);
  std::size_t filled = 0;
  // The reported size is only a first guess; the file ends when read returns 0. For 1000 bytes,
  // the first read can fill the buffer, which then grows to 66,536 so that the next read has room
  // to report the end.
  for (;;) {
    // One byte more than the limit: a file that grew since fstat is caught too.
    if (filled == bytes.size()) bytes.resize(std::min(bytes.size() + (1u << 16), limit + 1));
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      throw std::runtime_error(std::string("cannot be read (") + std::strerror(errno) + ")");
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    if (filled > limit) throw too_large(filled);
  }
  // Cuts off the unused room left by the last growth.
  bytes.resize(filled);
  return bytes;
}

// Whether `path` is `folder` or lies under it, both without symbolic links.
bool lies_in(const fs::path& path, const fs::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // the trailing separator of a folder path
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

}  // namespace

std::vector<unsigned char> read_level_file(const fs::path& file) {
  // The file's real place is what is read, so a link cannot lead the read elsewhere after the
  // check; a file that cannot be resolved is left for the read to say why.
  std::error_code error;
  const fs::path absolute = fs::absolute(file, error);
  const fs::path real = fs::canonical(absolute, error);
  if (!error) {
    const fs::path real_folder = fs::canonical(absolute.parent_path(), error);
    if (error || !lies_in(real, real_folder)) {
      throw std::runtime_error(
          "is a link to a file outside its folder; a level reads only regular files of its own "
          "folder");
    }
  }
  try {
    return read_regular(error ? file : real, kLevelFileByteLimit);
  } catch (const std::runtime_error& e) {
    const std::string why = e.what();
    throw std::runtime_error(why == "is a directory" ? why + ", not a level file" : why);
  }
}

// Keeps the folder in two forms: as text, to match the paths tinygltf builds from it, and with
// links resolved, to compare real locations. If resolving fails, `real_folder_` is empty and check
// refuses every path.
LevelFolderAccess::LevelFolderAccess(const fs::path& level_file, std::size_t level_bytes)
    : bytes_read_(level_bytes) {
  std::error_code error;
  const fs::path folder = fs::absolute(level_file, error).parent_path();
  folder_ = folder.string();
  real_folder_ = fs::canonical(folder, error);
}

tinygltf::FsCallbacks LevelFolderAccess::callbacks() {
  // The static functions get this object back through user_data, so it must stay at its address
  // while the reader is in use.
  return {.FileExists = &LevelFolderAccess::file_exists,
          .ExpandFilePath = &LevelFolderAccess::expand,
          .ReadWholeFile = &LevelFolderAccess::read_whole,
          .WriteWholeFile = &LevelFolderAccess::write_whole,
          .user_data = this};
}

// Returns an empty string for a file that may be read, otherwise the reason as a phrase to follow
// "which".
std::string LevelFolderAccess::check(const std::string& path) const {
  // tinygltf asks for "<folder>/<uri>" first and then "./<uri>"; only the first is ours.
  const std::string prefix = folder_.empty() || folder_.back() == '/' ? folder_ : folder_ + "/";
  // An absolute uri comes joined to the folder as "<folder>//<uri>".
  if (path.compare(0, prefix.size(), prefix) != 0 || path[prefix.size()] == '/') {
    return "lies outside the level's folder";
  }
  std::error_code error;
  // The text test cannot see ".." or symbolic links; resolving them first means a link in the
  // folder that points elsewhere fails the test below.
  const fs::path real = fs::canonical(path, error);
  if (error) {
    return error == std::errc::no_such_file_or_directory
               ? "does not exist"
               : "cannot be found (" + error.message() + ")";
  }
  if (real_folder_.empty() || !lies_in(real, real_folder_)) {
    return "lies outside the level's folder";
  }
  struct stat info {};
  if (::stat(real.c_str(), &info) != 0) return "cannot be read";
  if (!S_ISREG(info.st_mode)) return kind_of(info.st_mode);
  return {};
}

void LevelFolderAccess::refuse(const std::string& path, const std::string& why) {
  // The first refusal is kept because tinygltf then tries "./<uri>", which would replace the real
  // reason, such as "does not exist", with "lies outside the level's folder".
  if (!refusal_.empty()) return;
  const std::string prefix = folder_.empty() || folder_.back() == '/' ? folder_ : folder_ + "/";
  const std::string named =
      path.compare(0, prefix.size(), prefix) == 0 ? path.substr(prefix.size()) : path;
  refusal_ = "names the file " + quoted_for_line(named) + ", which " + why +
             "; a level reads only regular files of its own folder";
}

bool LevelFolderAccess::file_exists(const std::string& path, void* self) {
  auto& access = *static_cast<LevelFolderAccess*>(self);
  const std::string why = access.check(path);
  if (why.empty()) return true;
  access.refuse(path, why);
  return false;
}

std::string LevelFolderAccess::expand(const std::string& path, void*) {
  return path;
}

// Checks the path again, as it is a separate call from file_exists, then reads the file within
// what is left of the budget. A failed check and a failed read both end in refuse.
bool LevelFolderAccess::read_whole(std::vector<unsigned char>* out, std::string* error,
                                   const std::string& path, void* self) {
  auto& access = *static_cast<LevelFolderAccess*>(self);
  std::string why = access.check(path);
  if (why.empty()) {
    try {
      *out = read_regular(path,
                          kLevelFileByteLimit - std::min(access.bytes_read_, kLevelFileByteLimit));
      access.bytes_read_ += out->size();
      return true;
    } catch (const std::runtime_error& e) {
      why = e.what();
    }
  }
  access.refuse(path, why);
  if (error) *error += why;
  return false;
}

bool LevelFolderAccess::write_whole(std::string* error, const std::string&,
                                    const std::vector<unsigned char>&, void*) {
  if (error) *error += "level files are only read";
  return false;
}

}  // namespace shardsight::engine
