// The SQLite save file: round trips between processes, durability, damage and read-only places.
#include "engine/Log.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/desktop/SqlitePreferenceStorage.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace shardsight::engine;
namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

namespace {

// Reads in binary, so comparisons see the exact bytes on disk. A file that cannot be opened reads
// as an empty string.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or empties the file but makes no folders, so the parent directory must exist before the
// call.
void write_bytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The generator starts from the same seed on every call, so a test can ask for the expected bytes
// again instead of keeping them. The 700 bytes of a journal are therefore the first 700 of the
// 3000 in a database.
std::string random_bytes(std::size_t count) {
  std::mt19937 draw(20261222);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(draw() & 0xff);
  return bytes;
}

// Bare names, without their directory. directory_iterator promises no order, so a caller with more
// than one name must not rely on positions.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  return names;
}

// Our own connection to the file, as a player with the sqlite3 tool would have.
class Inspector {
 public:
  // Short of running out of memory, sqlite3_open gives back a handle even when it fails, so an
  // open error shows up in the checks of exec and rows.
  explicit Inspector(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  // Closing releases the locks of this connection. A temporary Inspector therefore lets go of the
  // file at the end of its statement, before the test's next save.
  ~Inspector() { sqlite3_close(db_); }

  void exec(const std::string& sql) {
    char* error = nullptr;
    // A failed ASSERT returns from exec alone; the calling test carries on with the failure
    // recorded.
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
  }

  // Every row of the query, its columns joined by '|'.
  std::vector<std::string> rows(const std::string& sql) {
    std::vector<std::string> out;
    sqlite3_stmt* stmt = nullptr;
    // EXPECT is used because ASSERT needs a function returning void. After a failed prepare the
    // statement stays null, sqlite3_step on it does not report a row, and the result is an empty
    // list.
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i > 0) row += '|';
        // SQLite converts numbers to text here, so an integer 7 reads as "7" just as a text would;
        // a query that must tell them apart asks for typeof(value). A null pointer stands for an
        // SQL NULL.
        const auto* text = sqlite3_column_text(stmt, i);
        row += text ? reinterpret_cast<const char*>(text) : "NULL";
      }
      out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Gives each test a directory of its own and collects log lines in `log` instead of passing them
// on, so that tests can count them.
class SqlitePreferenceStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "shardsight-prefs-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer of `pattern`, which
    // afterwards holds the real name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    // Only named, not created: the storage has to cope with a missing directory, and some tests
    // put a regular file at this path.
    dir = root / "data";
    previous_sink =
        set_log_sink([this](LogLevel, const std::string& line) { log.push_back(line); });
  }

  void TearDown() override {
    // The sink captures `this`, so it has to be replaced before the fixture is destroyed.
    set_log_sink(std::move(previous_sink));
    std::error_code ignored;
    // The read-only tests take away write permission, without which the entries of the directory
    // could not be deleted. Errors are ignored because many tests never change or even create it.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
  }

  // Every call reads the file anew. Two stores alive at once stand for two running copies of the
  // game; one opened after another has closed stands for the next run.
  std::unique_ptr<PreferenceStore> open_store() {
    return std::make_unique<PreferenceStore>(std::make_unique<SqlitePreferenceStorage>(dir));
  }

  // Runs `body` in a child process and returns its wait status.
  template <class F>
  static int in_child(F&& body) {
    // The child works on a copy of the fixture, so its log lines and failed expectations never
    // reach the parent. Only the files it writes and its wait status do.
    const pid_t child = fork();
    if (child == 0) {
      body();
      // _exit skips destructors and exit handlers, so the child neither returns into the test
      // runner nor removes the directory the parent still needs.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
  }

  fs::path file() const { return dir / SqlitePreferenceStorage::file_name; }

  fs::path root;
  fs::path dir;
  std::vector<std::string> log;
  LogSink previous_sink;
};

}  // namespace

TEST_F(SqlitePreferenceStorageTest, SavedEntriesReachTheNextProcess) {
  // Quotes, a comment mark, a line break and a two-byte UTF-8 letter, used as both key and value:
  // pasted into SQL text instead of bound, they would break the statement or change its meaning.
  const std::string awkward = "O'Brien\"; DROP TABLE prefs; --\n\xc3\xa9";
  const int status = in_child([&] {
    auto store = open_store();
    store->set_int("levelData[0]", 3);
    store->set_int("levelData[12]", -1);
    store->set_string("soundsOn", "False");
    store->set_string(awkward, awkward);
    // The exit code carries the result of the save, since an assertion in the child would not fail
    // the parent's test.
    _exit(store->save() ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  auto store = open_store();
  EXPECT_EQ(store->get_int("levelData[0]"), 3);
  EXPECT_EQ(store->get_int("levelData[12]"), -1);
  EXPECT_EQ(store->get_string("soundsOn"), "False");
  EXPECT_EQ(store->get_string(awkward), awkward);
  EXPECT_THAT(store->entries(), SizeIs(4));
  EXPECT_THAT(log, ElementsAre());
}

TEST_F(SqlitePreferenceStorageTest, SaveLeavesTheTableEqualToTheEntries) {
  auto store = open_store();
  store->set_int("a", 1);
  store->set_string("b", "old");
  ASSERT_TRUE(store->save());
  // The second save has to cover three kinds of change at once: "a" is deleted, "b" turns from a
  // string into an int, and "c" is new.
  store->delete_key("a");
  store->set_int("b", 7);
  store->set_string("c", "new");
  ASSERT_TRUE(store->save());

  Inspector sqlite(file());
  // typeof shows that the 7 is stored as a number, not as the text "7", which would look the same
  // in the value column.
  EXPECT_THAT(sqlite.rows("SELECT key, type, value, typeof(value) FROM prefs ORDER BY key"),
              ElementsAre("b|int|7|integer", "c|string|new|text"));
}

// Two copies of the game on one data folder: each store was opened before the other saved.
TEST_F(SqlitePreferenceStorageTest, TwoStoresOnOneFileMergeTheirSavesInsteadOfReplacing) {
  // Picks the keys for which a merge keeps the larger number. "themeIndex" does not match, so
  // there the store that saves a changed value last wins.
  auto statuses = [](std::string_view key) { return key.rfind("levelData[", 0) == 0; };
  auto first = open_store();
  auto second = open_store();
  first->keep_larger(statuses);
  second->keep_larger(statuses);
  int raised = 0;
  const Subscription listening =
      first->outside_changes.subscribe(Callback::from(&raised, [&raised] { ++raised; }));

  second->set_int("levelData[1]", 3);
  second->set_int("levelData[2]", 2);
  second->set_string("themeIndex", "3");
  ASSERT_TRUE(second->save());
  // A worse solve of level 2 than the other copy's, saved after it: the file keeps the better.
  first->set_int("levelData[0]", 1);
  first->set_int("levelData[2]", 1);
  first->set_string("themeIndex", "2");
  // The file now holds level 1 at 3, level 2 at 2 and theme "3". This save adds level 0, leaves
  // level 2 at the larger of 1 and 2, and replaces the theme with "2".
  ASSERT_TRUE(first->save());
  // The other copy's progress comes into memory, said once; its setting does not.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(first->get_int("levelData[1]"), 3);
  EXPECT_EQ(first->get_int("levelData[2]"), 2);
  EXPECT_EQ(first->get_string("themeIndex"), "2");
  // The other copy's save at exit writes nothing and so takes nothing away.
  ASSERT_TRUE(second->save());
  // Although it had nothing to write, the save brought in the first copy's level 0. The theme in
  // memory stays "3" while the file says "2".
  EXPECT_EQ(second->get_int("levelData[0]"), 1);
  EXPECT_EQ(second->get_string("themeIndex"), "3");

  EXPECT_THAT(Inspector(file()).rows("SELECT key, value FROM prefs ORDER BY key"),
              ElementsAre("levelData[0]|1", "levelData[1]|3", "levelData[2]|2", "themeIndex|2"));
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(SqlitePreferenceStorageTest, OnlyADeletionOnPurposeRemovesAnEntry) {
  auto first = open_store();
  first->set_int("gone", 1);
  first->set_int("stays", 2);
  ASSERT_TRUE(first->save());
  // Opened while "gone" is still in the file, so this store has the entry in memory before the
  // first one deletes it.
  auto second = open_store();
  first->delete_key("gone");
  ASSERT_TRUE(first->save());
  // The other copy still holds the entry in memory, but never wrote it: it stays deleted.
  EXPECT_TRUE(second->has_key("gone"));
  // Only "stays" has changed in this store, so only that row is written. Writing everything in
  // memory would bring "gone" back.
  second->set_int("stays", 5);
  ASSERT_TRUE(second->save());
  EXPECT_THAT(Inspector(file()).rows("SELECT key, value FROM prefs ORDER BY key"),
              ElementsAre("stays|5"));
}

TEST_F(SqlitePreferenceStorageTest, FailedSaveKeepsItsChangesDueForTheNextOne) {
  auto store = open_store();
  store->set_int("levelData[0]", 3);
  {
    // Someone holds the write lock past the busy timeout.
    Inspector holder(file());
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything. Other connections
    // can still read, but their writes have to wait.
    holder.exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(store->save());
    EXPECT_TRUE(store->saving_fails());
    holder.exec("ROLLBACK");
  }
  // Nothing is set between the two saves, so the row can reach the file only if the failed save
  // left it marked as unsaved.
  EXPECT_TRUE(store->save());
  EXPECT_FALSE(store->saving_fails());
  EXPECT_THAT(Inspector(file()).rows("SELECT key, value FROM prefs"),
              ElementsAre("levelData[0]|3"));
  // One line when saving starts to fail and one when it works again.
  ASSERT_THAT(log, SizeIs(2));
  EXPECT_THAT(log[0], HasSubstr("error: preferences: cannot save " + file().string()));
  EXPECT_THAT(log[1], HasSubstr("info: preferences: saving " + file().string() + " works again"));
}

TEST_F(SqlitePreferenceStorageTest, TableHasTheDocumentedSchemaAndNoWriteAheadLog) {
  auto store = open_store();
  store->set_int("a", 1);
  ASSERT_TRUE(store->save());

  Inspector sqlite(file());
  // sqlite_master keeps the text of the CREATE statement, so even a change of spacing in the
  // schema fails here.
  EXPECT_THAT(sqlite.rows("SELECT type, name, sql FROM sqlite_master WHERE type = 'table'"),
              ElementsAre("table|prefs|CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type "
                          "TEXT NOT NULL CHECK (type IN ('int', 'string')), value NOT NULL)"));
  // In "delete" mode the rollback journal is removed at each commit, which is why the directory
  // holds a single file although the store is still open. A write-ahead log would put further
  // files beside it.
  EXPECT_THAT(sqlite.rows("PRAGMA journal_mode"), ElementsAre("delete"));
  EXPECT_THAT(names_in(dir), ElementsAre("prefs.sqlite3"));
}

TEST_F(SqlitePreferenceStorageTest, EntryReadAsTheOtherTypeIsAbsent) {
  {
    // This store is closed at the end of the block, so the reads below come from the file and not
    // from its memory.
    auto store = open_store();
    store->set_int("number", 5);
    store->set_string("text", "5");
    ASSERT_TRUE(store->save());
  }
  auto store = open_store();
  // Each default differs from the stored value, so a result shows whether the entry was found. The
  // text "5" looks like a number but is not converted.
  EXPECT_EQ(store->get_int("number", -1), 5);
  EXPECT_EQ(store->get_string("number", "absent"), "absent");
  EXPECT_EQ(store->get_string("text", "absent"), "5");
  EXPECT_EQ(store->get_int("text", -1), -1);
}

TEST_F(SqlitePreferenceStorageTest,
       HandWrittenRowsThatDoNotFitAreSkippedOneLineEachAndKeptInACopy) {
  {
    auto store = open_store();
    store->set_int("kept", 7);
    ASSERT_TRUE(store->save());
  }
  {
    Inspector sqlite(file());
    sqlite.exec("PRAGMA ignore_check_constraints = ON");
    // The value column has no declared type, so SQLite stores each literal as written: '3' stays
    // text and 42 stays a number. 1099511627776 is 2 to the power of 40, too large for a 32-bit
    // int.
    sqlite.exec(
        "INSERT INTO prefs VALUES ('fraction', 'float', 1.5), ('quoted', 'int', '3'), "
        "('number', 'string', 42), ('huge', 'int', 1099511627776), ('bytes', 'string', x'00ff')");
  }
  auto store = open_store();
  EXPECT_THAT(store->entries(), SizeIs(1));
  EXPECT_EQ(store->get_int("kept"), 7);
  ASSERT_THAT(log, SizeIs(5));
  EXPECT_THAT(log, UnorderedElementsAre(HasSubstr("\"fraction\" has the unknown type \"float\""),
                                        HasSubstr("\"quoted\" holds a text, not an int"),
                                        HasSubstr("\"number\" holds a number, not a text"),
                                        HasSubstr("\"huge\" holds a number too large"),
                                        HasSubstr("\"bytes\" holds raw bytes, not a text")));
  const std::vector<std::string> names = names_in(dir);
  ASSERT_THAT(names, SizeIs(2));
  // The directory lists its two files in either order, so the copy is whichever is not the
  // database.
  const std::string copy = names[0] == "prefs.sqlite3" ? names[1] : names[0];
  EXPECT_THAT(copy, MatchesRegex("prefs\\.sqlite3\\.damaged-[0-9]{8}-[0-9]{6}"));
  for (const std::string& line : log)
    EXPECT_THAT(line, HasSubstr("the file as it was is kept as " + copy));

  // The next save leaves the table equal to the entries; the copy still has every row.
  ASSERT_TRUE(store->save());
  EXPECT_THAT(Inspector(file()).rows("SELECT key FROM prefs"), ElementsAre("kept"));
  EXPECT_THAT(Inspector(dir / copy).rows("SELECT key FROM prefs ORDER BY key"),
              ElementsAre("bytes", "fraction", "huge", "kept", "number", "quoted"));
}

TEST_F(SqlitePreferenceStorageTest, UnusableRowWrittenAfterLoadingIsLeftToWhoeverWroteIt) {
  auto store = open_store();
  store->set_int("kept", 7);
  ASSERT_TRUE(store->save());
  {
    Inspector sqlite(file());
    sqlite.exec("PRAGMA ignore_check_constraints = ON");
    // The store loaded before this row existed and so never skipped it. That is the difference
    // from rows found unusable at loading, which the next save removes.
    sqlite.exec("INSERT INTO prefs VALUES ('fraction', 'float', 1.5)");
  }
  // A real change, so that the save has something to write while the foreign row is in the table.
  store->set_int("kept", 8);
  ASSERT_TRUE(store->save());
  EXPECT_THAT(Inspector(file()).rows("SELECT key FROM prefs ORDER BY key"),
              ElementsAre("fraction", "kept"));
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(SqlitePreferenceStorageTest, CopyIsMadeOnceARunAndNeverOverAnotherFile) {
  {
    auto store = open_store();
    store->set_int("levelData[0]", 3);
    ASSERT_TRUE(store->save());
  }
  // Takes the very name the fixed clock below would give the copy, which forces the "-2" ending.
  write_bytes(dir / "prefs.sqlite3.damaged-20261222-184500", "earlier");
  PreferenceStore store(std::make_unique<SqlitePreferenceStorage>(
      dir, [] { return std::time_t{1797965100}; }));  // 2026-12-22 18:45:00 UTC
  const std::string copy = store.keep_copy();
  EXPECT_EQ(copy, "prefs.sqlite3.damaged-20261222-184500-2");
  store.set_int("levelData[0]", 1);
  // No rule to keep the larger value is set here, so the live file drops from 3 to 1 after the
  // copy was made.
  ASSERT_TRUE(store.save());
  // The second call returns the first name without copying again; a new copy over the old one
  // would hold 1 instead of the 3 expected below.
  EXPECT_EQ(store.keep_copy(), copy);
  EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.damaged-20261222-184500"), "earlier");
  EXPECT_THAT(Inspector(dir / copy).rows("SELECT value FROM prefs"), ElementsAre("3"));
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(SqlitePreferenceStorageTest, NoCopyWhereNothingCanBeSaved) {
  write_bytes(dir, "a file where the data directory should be");
  PreferenceStore store(std::make_unique<SqlitePreferenceStorage>(dir));
  EXPECT_EQ(store.keep_copy(), "");
  // A store built without any storage has no file to copy and gives the same empty name.
  EXPECT_EQ(PreferenceStore().keep_copy(), "");
}

TEST_F(SqlitePreferenceStorageTest, UnsavedWriteIsLostWhenTheProcessDiesAndSavedOneKept) {
  const int status = in_child([&] {
    auto store = open_store();
    store->set_int("saved", 1);
    // A failed save ends the child by a normal exit, which the WIFSIGNALED check below tells apart
    // from the kill.
    if (!store->save()) _exit(1);
    store->set_int("unsaved", 2);
    store->set_int("saved", 9);
    // SIGKILL cannot be caught, so no destructor or handler gets the chance to save on the way
    // out.
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  auto store = open_store();
  // The later 9 was only in memory, so the file still has the 1 from the last save.
  EXPECT_EQ(store->get_int("saved"), 1);
  EXPECT_FALSE(store->has_key("unsaved"));
}

namespace {

struct DamageCase {
  const char* name;
  // Puts the damaged thing in place of the database file.
  void (*damage)(const fs::path& file);
  // googletest prints parameters through this; without it a failure would show the struct's raw
  // bytes.
  friend void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }
};

void fill_with_random_bytes(const fs::path& file) {
  write_bytes(file, random_bytes(3000));
  // SQLite looks for a rollback journal under this name. Left behind, it would lie beside the
  // fresh database that takes the old one's place.
  write_bytes(file.string() + "-journal", random_bytes(700));
}

void truncate_a_saved_database(const fs::path& file) {
  {
    // The store is closed before the file is cut, so nothing can write to it afterwards.
    PreferenceStore store(std::make_unique<SqlitePreferenceStorage>(file.parent_path()));
    // Enough rows to spread over several pages, so that the cut loses real content while the start
    // of the file still looks like a database.
    for (int i = 0; i < 400; ++i) store.set_int("levelData[" + std::to_string(i) + "]", i % 4);
    ASSERT_TRUE(store.save());
  }
  fs::resize_file(file, fs::file_size(file) / 2);
}

void put_a_directory_there(const fs::path& file) {
  // The inner directory gives the test something to recognise after the move, as there are no
  // bytes to compare.
  fs::create_directories(file / "inside");
}

}  // namespace

class DamagedDatabase : public SqlitePreferenceStorageTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabase, IsKeptAsideWithOneLineAndAFreshStoreBegins) {
  fs::create_directories(dir);
  GetParam().damage(file());
  // Making the damage may run a store of its own; only lines from the opening below are to be
  // counted.
  log.clear();
  const bool was_file = fs::is_regular_file(file());
  // Read before the store opens, because opening moves the damaged file away.
  const std::string damaged_bytes = was_file ? read_bytes(file()) : std::string{};

  auto store = open_store();
  EXPECT_THAT(store->entries(), SizeIs(0));
  ASSERT_THAT(log, SizeIs(1));
  EXPECT_THAT(log[0], HasSubstr("error: preferences: " + file().string() + " is damaged"));
  EXPECT_THAT(log[0], HasSubstr("starting with fresh settings"));

  fs::path aside;
  for (const std::string& name : names_in(dir)) {
    // A journal moved along has the same prefix, so it is left out; otherwise the listing order
    // would decide which file is examined.
    if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-journal") == std::string::npos)
      aside = dir / name;
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_THAT(aside.filename().string(),
              MatchesRegex("prefs\\.sqlite3\\.damaged-[0-9]{8}-[0-9]{6}"));
  EXPECT_THAT(log[0], HasSubstr(aside.filename().string()));
  if (was_file) {
    EXPECT_TRUE(read_bytes(aside) == damaged_bytes);
  } else {
    EXPECT_TRUE(fs::is_directory(aside / "inside"));
  }
  EXPECT_FALSE(fs::exists(file().string() + "-journal"));

  store->set_int("fresh", 1);
  EXPECT_TRUE(store->save());
  // The first store is still open, so the value read by the second one must come from the file.
  EXPECT_EQ(open_store()->get_int("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    SqlitePreferenceStorage, DamagedDatabase,
    ::testing::Values(DamageCase{"RandomBytes", fill_with_random_bytes},
                      DamageCase{"TruncatedDatabase", truncate_a_saved_database},
                      DamageCase{"DirectoryInItsPlace", put_a_directory_there}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStorageTest, DamagedFileGoesAsideWithoutReplacingAnEarlierOne) {
  fs::create_directories(dir);
  write_bytes(dir / "prefs.sqlite3.damaged-20261222-184500", "earlier");
  // Only the journal name of "-2" is taken, but the database and its journal move as a pair, so
  // the whole number is passed over and both end in "-3".
  write_bytes(dir / "prefs.sqlite3.damaged-20261222-184500-2-journal", "earlier journal");
  fill_with_random_bytes(file());
  const std::time_t fixed = 1797965100;  // 2026-12-22 18:45:00 UTC

  // Building the store is enough to load the file and move it aside; no save is needed.
  PreferenceStore store(std::make_unique<SqlitePreferenceStorage>(dir, [=] { return fixed; }));
  EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.damaged-20261222-184500"), "earlier");
  EXPECT_EQ(read_bytes(dir / "prefs.sqlite3.damaged-20261222-184500-2-journal"), "earlier journal");
  // Compared as truths: a failure would otherwise print kilobytes of noise.
  EXPECT_TRUE(read_bytes(dir / "prefs.sqlite3.damaged-20261222-184500-3") == random_bytes(3000));
  EXPECT_TRUE(read_bytes(dir / "prefs.sqlite3.damaged-20261222-184500-3-journal") ==
              random_bytes(700));
  ASSERT_THAT(log, SizeIs(1));
  // The comma marks the end of the name, so a longer number such as "-30" would not match.
  EXPECT_THAT(log[0], HasSubstr("kept as prefs.sqlite3.damaged-20261222-184500-3,"));
}

TEST_F(SqlitePreferenceStorageTest, DataDirectoryThatIsAFilePlaysWithoutSaving) {
  write_bytes(dir, "not a directory");

  auto store = open_store();
  store->set_int("levelData[0]", 3);
  EXPECT_FALSE(store->save());
  // The second save fails as well but adds no line: the log still has the single one checked
  // below.
  EXPECT_FALSE(store->save());
  ASSERT_THAT(log, SizeIs(1));
  EXPECT_THAT(log[0], HasSubstr("cannot use " + dir.string() + " as the data directory"));
  EXPECT_THAT(log[0], HasSubstr("playing without saving progress this run"));
  EXPECT_EQ(read_bytes(dir), "not a directory");
}

namespace {

struct ReadOnlyCase {
  const char* name;
  bool directory;  // else the file itself
  friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
};

}  // namespace

class ReadOnlyPlace : public SqlitePreferenceStorageTest,
                      public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyPlace, KeepsWhatIsStoredAndPlaysWithoutSaving) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through permissions, so nothing is read-only";
  {
    auto store = open_store();
    store->set_int("levelData[0]", 3);
    ASSERT_TRUE(store->save());
  }
  const std::string before = read_bytes(file());
  // Replaces all permissions. The owner keeps the execute bit because a directory cannot be
  // entered without it; on the file it makes no difference.
  fs::permissions(GetParam().directory ? dir : file(),
                  fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                      fs::perms::others_read);

  auto store = open_store();
  EXPECT_EQ(store->get_int("levelData[0]"), 3);
  store->set_int("levelData[0]", 1);
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->save());
  ASSERT_THAT(log, SizeIs(1));
  EXPECT_THAT(log[0], HasSubstr("is read-only: playing without saving progress this run"));
  // Neither the opening nor the two refused saves may change a byte of the stored progress.
  EXPECT_EQ(read_bytes(file()), before);
}

INSTANTIATE_TEST_SUITE_P(SqlitePreferenceStorage, ReadOnlyPlace,
                         ::testing::Values(ReadOnlyCase{"Directory", true},
                                           ReadOnlyCase{"File", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStorageTest, DamagedFileInAReadOnlyDirectoryStaysWhereItIs) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes through permissions, so nothing is read-only";
  fs::create_directories(dir);
  write_bytes(file(), random_bytes(3000));
  // Renaming a file needs write permission on its directory, so the damaged file can be read but
  // not moved aside.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);

  auto store = open_store();
  EXPECT_FALSE(store->save());
  ASSERT_THAT(log, SizeIs(1));
  // The words in brackets are SQLite's own message for a file without a valid database header.
  EXPECT_THAT(log[0],
              HasSubstr("is damaged (file is not a database) and could not be moved aside"));
  EXPECT_THAT(names_in(dir), ElementsAre("prefs.sqlite3"));
  EXPECT_TRUE(read_bytes(file()) == random_bytes(3000));
}
