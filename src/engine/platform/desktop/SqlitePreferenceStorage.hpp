// Preference storage in one SQLite file, prefs.sqlite3, in the player's data directory.
//
// The file holds one table, prefs (key, type, value). A save merges this run's changes into it
// inside one write transaction, so two copies of the game on one data folder both keep their
// progress (see PreferenceStore). Players back it up and mend it with the sqlite3 tool, so it stays
// one plain file at rest: rollback journal (DELETE mode) rather than WAL, and synchronous=EXTRA,
// which is FULL plus the directory sync after the journal is unlinked: that unlink is the commit,
// and without the sync a power cut just after a save could bring the journal back and roll the save
// away.
//
// A file that cannot be opened, is not a database or fails its integrity check is moved aside
// under a timestamped name (never over an existing file) and a fresh store begins. Rows that do
// not fit the table's rules are skipped, and the next save drops them, so the file as it was is
// copied aside under the same kind of name first. A directory or file that cannot be written
// leaves the game playing without saving, said once.
#pragma once

#include "engine/platform/PreferenceStore.hpp"

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct sqlite3;

namespace shardsight::engine {

class SqlitePreferenceStorage : public PreferenceStorage {
 public:
  static constexpr const char* file_name = "prefs.sqlite3";

  // `clock` stamps the name of a damaged file moved aside; wall time when left out.
  explicit SqlitePreferenceStorage(std::filesystem::path data_dir,
                                   std::function<std::time_t()> clock = {});
  ~SqlitePreferenceStorage() override;

  PreferenceEntries load() override;
  std::optional<PreferenceEntries> save(const PreferenceChanges& changes) override;
  // Copies the file, byte for byte, to "prefs.sqlite3.damaged-<time>" beside it.
  std::string keep_copy() override;

  const std::filesystem::path& path() const { return path_; }
  // False when this run cannot save at all (read-only directory or file, unusable directory).
  bool writable() const { return writable_; }

 private:
  struct Close {
    void operator()(sqlite3* db) const;
  };
  using Database = std::unique_ptr<sqlite3, Close>;

  void open();
  void set_aside_and_start_fresh(const std::string& reason);
  // Where the damaged file went, or empty when it could not be moved.
  std::filesystem::path move_aside();
  // The attempt'th name for a file set aside; taken when it or one of its companions exists.
  std::filesystem::path aside_name(int attempt) const;
  bool prepare_for_writing();
  void play_without_saving(const std::string& reason);

  std::filesystem::path dir_;
  std::filesystem::path path_;
  std::function<std::time_t()> clock_;
  Database db_;
  bool writable_ = false;
  bool last_save_failed_ = false;
  // Keys of the rows that load skipped and said so; the next save drops them.
  std::set<std::string, std::less<>> reported_rows_;
  // The copy kept this run; empty when it failed, absent until asked for.
  std::optional<std::filesystem::path> copy_;
};

}  // namespace shardsight::engine
