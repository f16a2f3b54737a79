// The save log of crash tests: a line for each save that returned, and only for those.
#include "app/SaveLog.hpp"
#include "engine/Log.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace shardsight;
using app::SaveLogStorage;
namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Saves succeed or fail as told; what succeeds is merged into what is stored.
class ScriptedStorage : public engine::PreferenceStorage {
 public:
  // Keeps a reference to the caller's flag, so a test can switch between success and failure after
  // the storage has been handed over. The flag must outlive the storage, which is why the tests
  // declare it first.
  explicit ScriptedStorage(bool& succeeds) : succeeds_(succeeds) {}
  engine::PreferenceEntries load() override { return stored_; }
  // An empty optional stands for a failed save and leaves what is stored untouched. A successful
  // one returns everything stored, not just the changes.
  std::optional<engine::PreferenceEntries> save(const engine::PreferenceChanges& changes) override {
    if (!succeeds_) return std::nullopt;
    engine::merge_changes(stored_, changes);
    return stored_;
  }
  std::string keep_copy() override { return "the copy"; }

 private:
  bool& succeeds_;
  // One entry is there from the start, so load has something to return and levelData[0] shows up
  // in every saved line.
  engine::PreferenceEntries stored_{{"levelData[0]", 3}};
};

engine::PreferenceChanges status(const std::string& key, int value) {
  return {{key, {.value = value, .merge = engine::PreferenceMerge::KeepLarger}}};
}

std::string read_text(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "shardsight-savelog-XXXXXX").string();
    // mkdtemp replaces the X characters in the string itself, so the folder's name can be taken
    // from it only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
};

}  // namespace

TEST(SaveLog, LineHoldsEveryEntryIntegersBareTextsQuotedAndEscaped) {
  // The entries are written here in another order than the line gives them: it lists them by key.
  // In the raw string below, the quote, the backslash and the newline each appear as a
  // two-character escape.
  const engine::PreferenceEntries entries = {{"levelData[12]", -1},
                                             {"lastLevelKey", std::string("b3")},
                                             {"odd", std::string("say \"hi\"\\\nbye")},
                                             {"empty", std::string()}};
  EXPECT_EQ(SaveLogStorage::line_of(entries),
            R"(saved empty="" lastLevelKey="b3" levelData[12]=-1 odd="say \"hi\"\\\nbye")");
  // With no entries there is no space after the word.
  EXPECT_EQ(SaveLogStorage::line_of({}), "saved");
}

TEST_F(SaveLogTest, EverySaveBeginsALineAndOnlyThoseThatReturnedEndOne) {
  bool succeeds = true;
  const fs::path log = dir / "saves.log";
  SaveLogStorage storage(std::make_unique<ScriptedStorage>(succeeds), log.string());
  // Loading and keeping a copy pass through to the wrapped storage and leave no trace in the log,
  // whose expected text starts with the first save.
  EXPECT_EQ(storage.load().size(), 1u);
  EXPECT_EQ(storage.keep_copy(), "the copy");

  EXPECT_TRUE(storage.save(status("levelData[0]", 3)));
  succeeds = false;
  // The failed save leaves a "saving" with no "saved" after it, hence the two in a row in the
  // expected text. Its levelData[1] is absent from the last line, as it was never stored.
  EXPECT_FALSE(storage.save(status("levelData[1]", 2)));
  succeeds = true;
  EXPECT_TRUE(storage.save(status("levelData[2]", 1)));
  // A saved line holds all that is stored after the save, not only what the save changed.
  EXPECT_EQ(read_text(log),
            "saving\nsaved levelData[0]=3\nsaving\nsaving\nsaved levelData[0]=3 levelData[2]=1\n");
}

TEST_F(SaveLogTest, LogThatCannotBeOpenedIsOneWarningAndSavesGoOn) {
  std::vector<std::string> lines;
  // The sink goes in before the storage is built, so a warning given by the constructor is caught
  // too.
  engine::LogSink previous = engine::set_log_sink(
      [&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  bool succeeds = true;
  SaveLogStorage storage(std::make_unique<ScriptedStorage>(succeeds),
                         (dir / "no-such-folder" / "saves.log").string());
  EXPECT_TRUE(storage.save(status("levelData[0]", 3)));
  // A second save shows that the warning is not repeated for each one.
  EXPECT_TRUE(storage.save(status("levelData[0]", 3)));
  // Put back before the assertion, which may leave the test early: the capturing sink refers to
  // the local `lines`.
  engine::set_log_sink(std::move(previous));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("cannot open the save log"));
}
