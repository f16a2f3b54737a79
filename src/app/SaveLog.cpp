// The save log of crash tests.
#include "app/SaveLog.hpp"

#include "engine/Log.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace shardsight::app {

// Wraps another preference storage and brackets each save with two log lines, one before the
// wrapped storage is called and one after it reports success. Every line goes through append(),
// which does nothing while fd_ is negative, so a log that failed to open or to write never stops
// the saves themselves.
SaveLogStorage::SaveLogStorage(std::unique_ptr<engine::PreferenceStorage> storage,
                               const std::string& log_path)
    : storage_(std::move(storage)),
      fd_(::open(log_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
  if (fd_ < 0) {
    engine::log_warning("saves", "cannot open the save log " + log_path + " (" +
                                     std::strerror(errno) + "); saves are not logged");
  }
}

SaveLogStorage::~SaveLogStorage() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<engine::PreferenceEntries> SaveLogStorage::save(
    const engine::PreferenceChanges& changes) {
  append("saving\n");
  // An empty result passes to the caller unchanged and leaves a "saving" line with no "saved" line
  // after it.
  std::optional<engine::PreferenceEntries> stored = storage_->save(changes);
  if (stored) append(line_of(*stored) + '\n');
  return stored;
}

void SaveLogStorage::append(const std::string& line) {
  if (fd_ < 0) return;
  // A short write would leave half a line; the reader ignores a last line without its break.
  if (::write(fd_, line.data(), line.size()) < 0) {
    engine::log_warning("saves", std::string("cannot write the save log (") + std::strerror(errno) +
                                     "); saves are no longer logged");
    ::close(fd_);
    // Later appends then return at once, and the destructor does not close the same descriptor
    // number twice.
    fd_ = -1;
  }
}

// Entries a = 3 and b = x"y give: saved a=3 b="x\"y".
std::string SaveLogStorage::line_of(const engine::PreferenceEntries& entries) {
  std::string line = "saved";
  for (const auto& [key, value] : entries) {
    line += ' ';
    line += key;
    line += '=';
    if (const int* number = std::get_if<int>(&value)) {
      line += std::to_string(*number);
      continue;
    }
    line += '"';
    for (char c : std::get<std::string>(value)) {
      if (c == '"' || c == '\\') {
        line += '\\';
        line += c;
      } else if (c == '\n') {
        line += "\\n";
      } else {
        line += c;
      }
    }
    line += '"';
  }
  return line;
}

}  // namespace shardsight::app
