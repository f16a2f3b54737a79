// Preference storage in one SQLite file, prefs.sqlite3, in the player's data directory.
#include "engine/platform/desktop/SqlitePreferenceStorage.hpp"

#include "engine/LineText.hpp"
#include "engine/Log.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

namespace shardsight::engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* log_context = "preferences";
constexpr const char* companion_suffixes[] = {"-journal", "-wal", "-shm"};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : rc_(sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr)) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }

  bool prepared() const { return rc_ == SQLITE_OK; }
  int prepare_code() const { return rc_; }
  sqlite3_stmt* get() const { return stmt_; }

  // The text stays owned by the caller until the statement is stepped and reset.
  void bind_text(int index, std::string_view text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  int step() { return sqlite3_step(stmt_); }
  // Makes the statement ready for the next set of bound values.
  void rewind() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
};

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string column_string(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
              : std::string{};
}

// Codes that mean the bytes on disk are not a sound database, as opposed to a lock held by
// another program or a passing I/O problem, which must never cost the player the file.
bool is_damage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// CHECK and NOT NULL breaches are rows someone wrote by hand: load skips them one by one
// instead of giving up the whole file.
bool is_row_fault(std::string_view message) {
  return message.rfind("CHECK constraint failed", 0) == 0 || message.rfind("NULL value in", 0) == 0;
}

bool has_prefs_table(sqlite3* db) {
  Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1");
  if (!query.prepared()) return false;
  query.bind_text(1, "prefs");
  return query.step() == SQLITE_ROW;
}

// A row as the store would see it; empty when the row's type and value do not fit together.
std::optional<PreferenceValue> value_of_row(sqlite3_stmt* row) {
  const std::string type = column_string(row, 1);
  const int stored = sqlite3_column_type(row, 2);
  if (type == "int" && stored == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, 2);
    if (value >= INT_MIN && value <= INT_MAX) return PreferenceValue{static_cast<int>(value)};
  } else if (type == "string" && stored == SQLITE_TEXT) {
    return PreferenceValue{column_string(row, 2)};
  }
  return std::nullopt;
}

std::string describe_row_fault(sqlite3_stmt* row) {
  const std::string type = column_string(row, 1);
  if (type != "int" && type != "string") return "has the unknown type " + quoted_for_line(type);
  const std::string wanted = type == "int" ? "an int" : "a text";
  switch (sqlite3_column_type(row, 2)) {
    case SQLITE_INTEGER:
      return type == "int" ? "holds a number too large for an int" : "holds a number, not a text";
    case SQLITE_FLOAT:
      return "holds a fraction, not " + wanted;
    case SQLITE_BLOB:
      return "holds raw bytes, not " + wanted;
    default:
      return "holds a text, not an int";
  }
}

struct Health {
  enum Kind { Sound, Damaged, Unreadable } kind;
  std::string why;
};

Health health_of(sqlite3* db) {
  auto failure = [db](int code) {
    const std::string message = sqlite3_errmsg(db);
    return is_damage(code) ? Health{Health::Damaged, message}
                           : Health{Health::Unreadable, "cannot read it (" + message + ")"};
  };
  Statement check(db, "PRAGMA integrity_check(10)");
  if (!check.prepared()) return failure(check.prepare_code());
  int rc;
  while ((rc = check.step()) == SQLITE_ROW) {
    const std::string finding = column_string(check.get(), 0);
    if (finding != "ok" && !is_row_fault(finding)) {
      return {Health::Damaged, "integrity check failed: " + finding};
    }
  }
  if (rc != SQLITE_DONE) return failure(rc);
  if (has_prefs_table(db)) {
    Statement shape(db, "SELECT key, type, value FROM prefs LIMIT 0");
    if (!shape.prepared()) {
      return {Health::Damaged, "its prefs table lacks the key, type and value columns"};
    }
  }
  return {Health::Sound, {}};
}

// Bytes that SQLite would not take for its own, told before SQLite opens the file: opening it
// would make SQLite treat a leftover journal beside it as its own and rewrite that too.
bool is_foreign_file(const fs::path& file) {
  std::error_code error;
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) == 0) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  char header[16] = {};
  in.read(header, sizeof header);
  return std::string_view(header, static_cast<std::size_t>(in.gcount())) !=
         std::string_view("SQLite format 3\0", 16);
}

// UTC, so that a stamp reads the same whatever the machine's time zone.
std::string stamp_of(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

fs::path with_suffix(const fs::path& file, const char* suffix) {
  return fs::path(file.string() + suffix);
}

bool path_exists(const fs::path& file) {
  std::error_code ignored;
  return fs::exists(fs::symlink_status(file, ignored));
}

// Never replaces an existing file, also against one that appears between the check and the move.
bool rename_without_replacing(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  if (path_exists(to)) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

void SqlitePreferenceStorage::Close::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

SqlitePreferenceStorage::SqlitePreferenceStorage(fs::path data_dir,
                                                 std::function<std::time_t()> clock)
    : dir_(std::move(data_dir)), path_(dir_ / file_name), clock_(std::move(clock)) {
  open();
}

SqlitePreferenceStorage::~SqlitePreferenceStorage() = default;

void SqlitePreferenceStorage::open() {
  std::error_code error;
  fs::create_directories(dir_, error);
  if (error || !fs::is_directory(dir_)) {
    play_without_saving("cannot use " + dir_.string() + " as the data directory" +
                        (error ? " (" + error.message() + ")" : ""));
    return;
  }
  const bool dir_writable = ::access(dir_.c_str(), W_OK) == 0;
  if (!path_exists(path_) && !dir_writable) {
    play_without_saving(dir_.string() + " is read-only");
    return;
  }

  if (is_foreign_file(path_)) {
    set_aside_and_start_fresh("file is not a database");
    return;
  }

  sqlite3* opened = nullptr;
  const int flags =
      dir_writable ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
  const int rc = sqlite3_open_v2(path_.c_str(), &opened, flags, nullptr);
  Database db(opened);
  if (rc != SQLITE_OK) {
    const std::string why = opened ? sqlite3_errmsg(opened) : sqlite3_errstr(rc);
    db.reset();
    set_aside_and_start_fresh("it cannot be opened: " + why);
    return;
  }
  // Another copy of the game saving, or someone inspecting the file with the sqlite3 tool, may
  // hold the lock for a moment; a commit's syncs on a busy disk can take seconds.
  sqlite3_busy_timeout(db.get(), 5000);

  const Health health = health_of(db.get());
  if (health.kind == Health::Unreadable) {
    play_without_saving(path_.string() + ": " + health.why);
    return;
  }
  if (health.kind == Health::Damaged) {
    db.reset();
    set_aside_and_start_fresh(health.why);
    return;
  }
  db_ = std::move(db);
  if (!dir_writable || sqlite3_db_readonly(db_.get(), "main") == 1) {
    play_without_saving(path_.string() + " is read-only");
    return;
  }
  writable_ = prepare_for_writing();
}

void SqlitePreferenceStorage::set_aside_and_start_fresh(const std::string& reason) {
  const std::string damaged = path_.string() + " is damaged (" + reason + ")";
  const fs::path aside = move_aside();
  if (aside.empty()) {
    log_error(log_context,
              damaged + " and could not be moved aside: playing without saving progress this run");
    return;
  }
  sqlite3* opened = nullptr;
  const int rc =
      sqlite3_open_v2(path_.c_str(), &opened, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(opened);
  if (rc != SQLITE_OK) {
    log_error(log_context, damaged + "; kept as " + aside.filename().string() +
                               ", but a fresh file cannot be made: playing without saving");
    return;
  }
  log_error(log_context,
            damaged + "; kept as " + aside.filename().string() + ", starting with fresh settings");
  db_ = std::move(db);
  writable_ = prepare_for_writing();
}

fs::path SqlitePreferenceStorage::aside_name(int attempt) const {
  const std::string base =
      path_.filename().string() + ".damaged-" + stamp_of(clock_ ? clock_() : std::time(nullptr));
  const fs::path target = dir_ / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
  bool taken = path_exists(target);
  for (const char* suffix : companion_suffixes)
    taken = taken || path_exists(with_suffix(target, suffix));
  return taken ? fs::path{} : target;
}

fs::path SqlitePreferenceStorage::move_aside() {
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    const fs::path target = aside_name(attempt);
    if (target.empty()) continue;
    if (!rename_without_replacing(path_, target)) {
      if (errno == EEXIST) continue;
      return {};
    }
    // A journal left beside the fresh file would be played back into it, so it goes too.
    for (const char* suffix : companion_suffixes) {
      const fs::path companion = with_suffix(path_, suffix);
      if (path_exists(companion) &&
          !rename_without_replacing(companion, with_suffix(target, suffix)))
        return {};
    }
    return target;
  }
  return {};
}

std::string SqlitePreferenceStorage::keep_copy() {
  // A run that cannot save cannot replace anything either.
  if (!copy_ && writable_) {
    copy_.emplace();
    // A read lock for the copy's while: another copy of the game cannot commit halfway into it.
    const bool began = exec(db_.get(), "BEGIN");
    if (began) exec(db_.get(), "SELECT count(*) FROM sqlite_master");
    for (int attempt = 1; attempt <= 1000 && copy_->empty(); ++attempt) {
      const fs::path target = aside_name(attempt);
      if (target.empty()) continue;
      std::error_code error;
      // Never over an existing file: a name taken meanwhile moves on to the next one.
      if (fs::copy_file(path_, target, fs::copy_options::none, error)) {
        copy_ = target;
      } else if (error != std::errc::file_exists) {
        log_warning(log_context,
                    "cannot copy " + path_.string() + " aside (" + error.message() + ")");
        break;
      }
    }
    if (began && !exec(db_.get(), "COMMIT")) exec(db_.get(), "ROLLBACK");
  }
  return copy_ ? copy_->filename().string() : std::string{};
}

bool SqlitePreferenceStorage::prepare_for_writing() {
  sqlite3* db = db_.get();
  const bool ready = exec(db, "PRAGMA journal_mode = DELETE") &&
                     exec(db, "PRAGMA synchronous = EXTRA") &&
                     exec(db,
                          "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type "
                          "TEXT NOT NULL CHECK (type IN ('int', 'string')), value NOT NULL)");
  if (!ready) {
    play_without_saving("cannot prepare " + path_.string() + " (" + sqlite3_errmsg(db) + ")");
  }
  return ready;
}

void SqlitePreferenceStorage::play_without_saving(const std::string& reason) {
  writable_ = false;
  log_warning(log_context, reason + ": playing without saving progress this run");
}

PreferenceEntries SqlitePreferenceStorage::load() {
  PreferenceEntries entries;
  if (!db_ || !has_prefs_table(db_.get())) return entries;
  std::vector<std::string> faults;
  {
    Statement rows(db_.get(), "SELECT key, type, value FROM prefs ORDER BY key");
    int rc = rows.prepare_code();
    while (rows.prepared() && (rc = rows.step()) == SQLITE_ROW) {
      std::string key = column_string(rows.get(), 0);
      if (auto value = value_of_row(rows.get())) {
        entries.insert_or_assign(std::move(key), std::move(*value));
      } else {
        faults.push_back("entry " + quoted_for_line(key) + " " + describe_row_fault(rows.get()));
        reported_rows_.insert(std::move(key));
      }
    }
    if (rc != SQLITE_DONE) {
      // Saving what was read would delete what was not.
      play_without_saving("cannot read " + path_.string() + " (" + sqlite3_errmsg(db_.get()) + ")");
      return entries;
    }
  }
  // The copy once the reading is done: it holds a transaction of its own.
  for (const std::string& fault : faults) {
    const std::string copy = keep_copy();
    log_warning(log_context, path_.string() + ": " + fault + "; skipped" +
                                 (copy.empty() ? "" : ", the file as it was is kept as " + copy));
  }
  return entries;
}

std::optional<PreferenceEntries> SqlitePreferenceStorage::save(const PreferenceChanges& changes) {
  if (!writable_) return std::nullopt;
  sqlite3* db = db_.get();
  auto fail = [&]() -> std::optional<PreferenceEntries> {
    const std::string why = sqlite3_errmsg(db);
    exec(db, "ROLLBACK");
    if (!last_save_failed_) log_error(log_context, "cannot save " + path_.string() + ": " + why);
    last_save_failed_ = true;
    return std::nullopt;
  };
  // The write lock first: another copy of the game may commit between a read and a write.
  if (!exec(db, "BEGIN IMMEDIATE")) return fail();

  PreferenceEntries stored;
  std::set<std::string, std::less<>> unusable;
  {
    Statement rows(db, "SELECT key, type, value FROM prefs");
    if (!rows.prepared()) return fail();
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
      std::string key = column_string(rows.get(), 0);
      if (auto value = value_of_row(rows.get())) {
        stored.emplace(std::move(key), std::move(*value));
      } else {
        unusable.insert(std::move(key));
      }
    }
    if (rc != SQLITE_DONE) return fail();
  }
  PreferenceEntries merged = stored;
  merge_changes(merged, changes);

  Statement remove(db, "DELETE FROM prefs WHERE key = ?1");
  if (!remove.prepared()) return fail();
  auto remove_row = [&](std::string_view key) {
    remove.bind_text(1, key);
    const bool done = remove.step() == SQLITE_DONE;
    remove.rewind();
    return done;
  };
  // Rows said to be unusable when this run loaded them go now that a copy keeps them; rows that
  // another copy wrote since are not this run's to judge.
  for (const std::string& key : unusable) {
    if (reported_rows_.contains(key) && !changes.contains(key) && !remove_row(key)) return fail();
  }

  Statement write(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
  if (!write.prepared()) return fail();
  for (const auto& [key, change] : changes) {
    const auto now = merged.find(key);
    if (now == merged.end()) {
      if ((stored.contains(key) || unusable.contains(key)) && !remove_row(key)) return fail();
      continue;
    }
    const auto before = stored.find(key);
    if (before != stored.end() && before->second == now->second) continue;
    write.bind_text(1, key);
    if (const int* number = std::get_if<int>(&now->second)) {
      write.bind_text(2, "int");
      sqlite3_bind_int64(write.get(), 3, *number);
    } else {
      write.bind_text(2, "string");
      write.bind_text(3, std::get<std::string>(now->second));
    }
    if (write.step() != SQLITE_DONE) return fail();
    write.rewind();
  }

  if (!exec(db, "COMMIT")) return fail();
  reported_rows_.clear();
  if (last_save_failed_) log_info(log_context, "saving " + path_.string() + " works again");
  last_save_failed_ = false;
  return merged;
}

}  // namespace shardsight::engine
