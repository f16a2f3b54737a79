// The save log of crash tests: one line for every save that the storage made durable.
//
// With SHARDSIGHT_SAVE_LOG=FILE in the environment, each save appends "saving" to FILE as it
// begins and, once it returned successfully, "saved" and then " <key>=<value>" for every entry
// the storage holds after that save (this run's and any other copy's), in key order; integers bare,
// texts in double quotes with \", \\ and \n escaped. A line is one write() on a file opened for
// appending, so a process killed at any moment leaves whole lines only, and every "saved" line
// names a save that had reached the disk. The "saving" lines let a test kill the game while a save
// is being written.
#pragma once

#include "engine/platform/PreferenceStore.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace shardsight::app {

class SaveLogStorage : public engine::PreferenceStorage {
 public:
  // The log cannot be opened: one warning, and saves go on unlogged.
  SaveLogStorage(std::unique_ptr<engine::PreferenceStorage> storage, const std::string& log_path);
  ~SaveLogStorage() override;

  engine::PreferenceEntries load() override { return storage_->load(); }
  std::optional<engine::PreferenceEntries> save(const engine::PreferenceChanges& changes) override;
  std::string keep_copy() override { return storage_->keep_copy(); }
  void watch(std::function<void()> written) override { storage_->watch(std::move(written)); }

  // The line logged for a save of these entries, without its line break.
  static std::string line_of(const engine::PreferenceEntries& entries);

 private:
  // Appends one line; a failure stops the log, with one warning.
  void append(const std::string& line);

  std::unique_ptr<engine::PreferenceStorage> storage_;
  int fd_ = -1;
};

}  // namespace shardsight::app
