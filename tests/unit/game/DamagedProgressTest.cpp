// Progress read from a hand-mended save: entries of the wrong type are said once, read as the
// default, and a copy of the save keeps them for the player.
#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

using namespace shardsight;
using test::LogCatcher;
using test::ManagersScene;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

// Loads what it is given and counts the copies asked for.
class MendedStorage : public engine::PreferenceStorage {
 public:
  MendedStorage(engine::PreferenceEntries stored, int& copies)
      : stored_(std::move(stored)), copies_(copies) {}
  engine::PreferenceEntries load() override { return stored_; }
  // Drops the changes, so a status read back after SetLevelStatus comes from the preferences in
  // memory and not from here.
  std::optional<engine::PreferenceEntries> save(const engine::PreferenceChanges&) override {
    return engine::PreferenceEntries{};
  }
  // The name is fixed so that tests can compare the whole message that quotes it.
  std::string keep_copy() override {
    ++copies_;
    return "prefs.sqlite3.damaged-20261222-184500";
  }

 private:
  engine::PreferenceEntries stored_;
  // Refers to the fixture's counter, because the storage itself moves into the platform, where the
  // tests do not reach it.
  int& copies_;
};

class DamagedProgressTest : public ::testing::Test {
 protected:
  // Can be called again within a test: emplace removes the platform installed before and puts the
  // new one in its place.
  void install(engine::PreferenceEntries stored) {
    platform.emplace(
        engine::Platform{.storage = std::make_unique<MendedStorage>(std::move(stored), copies)});
  }
  int copies = 0;
  // Declared after copies and so destroyed before it, which keeps the storage's reference to the
  // counter valid.
  std::optional<engine::InstalledPlatform> platform;
};

}  // namespace

TEST_F(DamagedProgressTest, StatusStoredAsTextIsSaidOnceAtStartAndReadsAsTheDefault) {
  // Key 12 is level 0 of the second free pack, 1 * 12 + 0. The last entry is sound and must come
  // through unchanged without a warning.
  install({{"levelData[1]", std::string("3")},
           {"levelData[12]", std::string("two")},
           {"levelData[2]", 2}});
  // Has to exist before the scene, or warnings given during start would be missed.
  LogCatcher log;
  ManagersScene managers(2, 1);
  managers.start();
  managers.scene.frame(1.0f / 60.0f);
  game::PlayerManager& player = *managers.player;
  // The default is not one value for all levels: this one reads as 0 and the next as -1.
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[1]), 0);
  EXPECT_EQ(player.GetLevelStatus(managers.free(1).levels[0]), -1);
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[2]), 2);
  // Two damaged entries give two lines, although a frame has run and all three statuses have been
  // read since the start. Asserted because the lines are indexed below.
  ASSERT_THAT(log.lines, SizeIs(2));
  EXPECT_THAT(log.lines[0], HasSubstr("warning: preferences: level status \"levelData[1]\" holds "
                                      "the text \"3\", not a number; the level counts as never "
                                      "played (the save as it was is kept as "
                                      "prefs.sqlite3.damaged-20261222-184500)"));
  EXPECT_THAT(log.lines[1], HasSubstr("\"levelData[12]\" holds the text \"two\""));
  // At least one copy must be asked for; the test leaves open whether two damaged entries lead to
  // one request or two.
  EXPECT_GE(copies, 1);

  // The first status written replaces the text.
  player.SetLevelStatus(managers.free(0).levels[1], 3, true);
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[1]), 3);
  EXPECT_THAT(log.lines, SizeIs(2));
}

TEST_F(DamagedProgressTest, StartIsQuietWhenEveryStatusIsANumber) {
  // lastLevelKey holds a text by right, so the check of statuses at start must pass it over.
  install({{"levelData[1]", 3}, {"levelData[0p]", 1}, {"lastLevelKey", std::string("b1")}});
  LogCatcher log;
  ManagersScene managers(2, 1);
  managers.start();
  EXPECT_THAT(log.lines, SizeIs(0));
  EXPECT_EQ(copies, 0);
}

TEST_F(DamagedProgressTest, SettingThatCannotBeReadNamesTheCopyOfTheSave) {
  struct Case {
    engine::PreferenceValue stored;
    const char* line;
  };
  // The setting is a whole number kept as text. "blue" has the right type but no number in it,
  // while 3 is a number of the wrong type; both must fall back to the default 1.
  const Case cases[] = {
      {std::string("blue"), "holds \"blue\", which is not a whole number"},
      // A row of the wrong type, as ('themeIndex', 'int', 3) written with the sqlite3 tool.
      {3, "is stored as the number 3, not as a text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The cases share one fixture, so the count starts again for each of them.
    copies = 0;
    install({{"themeIndex", c.stored}});
    LogCatcher log;
    ManagersScene managers(1, 0);
    managers.start();
    // Read twice on purpose: the single log line and single copy checked below show that the
    // second read repeats neither.
    EXPECT_EQ(managers.player->ThemeIndex.Value(), 1);
    EXPECT_EQ(managers.player->ThemeIndex.Value(), 1);
    ASSERT_THAT(log.lines, SizeIs(1));
    EXPECT_THAT(log.lines[0], HasSubstr(std::string("setting \"themeIndex\" ") + c.line +
                                        "; using the default 1 (the save as it was is kept as "
                                        "prefs.sqlite3.damaged-20261222-184500)"));
    EXPECT_EQ(copies, 1);
    // The entry stays as it was until the player picks a theme.
    EXPECT_EQ(engine::preferences().entries().at("themeIndex"), c.stored);
    // Writing a proper value replaces the damaged entry, so the read that follows gives 2 and adds
    // no warning.
    managers.player->ThemeIndex.Value(2);
    EXPECT_EQ(managers.player->ThemeIndex.Value(), 2);
    EXPECT_THAT(log.lines, SizeIs(1));
  }
}
