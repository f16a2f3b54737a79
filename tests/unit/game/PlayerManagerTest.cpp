// The level status store: keys, defaults, saved and unsaved writes, migration, advertisements.
#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using namespace shardsight;
using game::DateTime;
using game::LevelData;
using game::PlayerManager;
using test::ManagersScene;
using ::testing::IsEmpty;

namespace {

// Each test gets its own platform over a counting storage, so the shared store behind
// engine::preferences() starts empty and each save adds one to `saves`. A test then builds a
// ManagersScene, calls start() when start-up matters, and compares three things: what the player
// manager answers, what lies in the store, and how many saves and notifications that took.
class PlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.emplace(engine::Platform{.storage = std::make_unique<test::CountingStorage>(saves)});
  }
  engine::PreferenceStore& store() { return engine::preferences(); }

  // Declared before `platform` so that it is destroyed after it: the storage inside the platform
  // counts into this variable and must not outlive it.
  int saves = 0;
  std::optional<engine::InstalledPlatform> platform;
};

// A listener that only counts. The callback is bound to the counter's address, so tests declare
// the counter before the Subscription, which then goes first at the end of the scope.
struct Counter {
  int calls = 0;
  void Hear() { ++calls; }
};

}  // namespace

TEST_F(PlayerManagerTest, FreshStoreOpensTheFirstFreePackAndEveryPremiumLevel) {
  ManagersScene managers(2, 1);
  managers.start();
  PlayerManager& player = *managers.player;
  // 0 is a level that is open but unsolved, -1 one that is still closed. Packs have twelve levels,
  // so indexes 0 and 11 check both ends of each pack.
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[0]), 0);
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[11]), 0);
  EXPECT_EQ(player.GetLevelStatus(managers.free(1).levels[0]), -1);
  EXPECT_EQ(player.GetLevelStatus(managers.free(1).levels[11]), -1);
  for (const LevelData& level : managers.premium(0).levels) {
    EXPECT_EQ(player.GetLevelStatus(level), 0);
  }
  // Start-up reads defaults and writes nothing.
  EXPECT_THAT(store().entries(), IsEmpty());
  EXPECT_EQ(saves, 0);
}

TEST_F(PlayerManagerTest, KeysNameTheLevelByItsNumberAndKind) {
  ManagersScene managers(2, 1);
  // Free levels are numbered on through the packs: the first level of the second pack is 12 * 1 +
  // 0 = 12. Premium levels have their own numbering, and the "p" keeps premium 3 apart from free
  // 3.
  EXPECT_EQ(PlayerManager::GetLevelStatusKey(managers.free(0).levels[0]), "levelData[0]");
  EXPECT_EQ(PlayerManager::GetLevelStatusKey(managers.free(1).levels[0]), "levelData[12]");
  EXPECT_EQ(PlayerManager::GetLevelStatusKey(managers.premium(0).levels[3]), "levelData[3p]");
  EXPECT_EQ(PlayerManager::GetLevelAdWatchedKey(managers.free(1).levels[0]), "levelAdWatched[12]");
  // The advertisement key has no "p", so premium level 3 gets the same key as free level 3. The
  // two do not collide because SetLevelAdWatched writes nothing for a premium level.
  EXPECT_EQ(PlayerManager::GetLevelAdWatchedKey(managers.premium(0).levels[3]),
            "levelAdWatched[3]");

  managers.player->SetLevelStatus(managers.premium(0).levels[3], 2, true);
  // -9 is no level status, so a missing key cannot pass for a stored one. The next check shows
  // that free level 3 was left alone.
  EXPECT_EQ(store().get_int("levelData[3p]", -9), 2);
  EXPECT_FALSE(store().has_key("levelData[3]"));
}

TEST_F(PlayerManagerTest, SettingsLiveUnderTheirKeysWithTheirDefaults) {
  ManagersScene managers(1, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  EXPECT_EQ(player.ThemeIndex.Value(), 1);
  EXPECT_TRUE(player.SoundsOn.Value());
  EXPECT_EQ(player.LastLevelKey.Value(), "");
  EXPECT_EQ(player.LastCrossPromoDate.Value(), (DateTime{.year = 2000, .month = 1, .day = 1}));
  EXPECT_FALSE(player.CrossPromoInstallClicked.Value());
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());
  // Reading the five settings and the promo question must not put their defaults into the store.
  EXPECT_THAT(store().entries(), IsEmpty());

  player.ThemeIndex.Value(3);
  player.SoundsOn.Value(false);
  player.LastLevelKey.Value("b11p");
  // Minute and second are left out and so are zero, which gives the "18:00:00" in the stored text
  // below.
  player.LastCrossPromoDate.Value(DateTime{.year = 2026, .month = 12, .day = 22, .hour = 18});
  player.CrossPromoInstallClicked.Value(true);
  // Settings are kept as text even when they hold a number or a flag, while level statuses are
  // stored as integers.
  EXPECT_EQ(store().get_string("themeIndex"), "3");
  EXPECT_EQ(store().get_string("soundsOn"), "False");
  EXPECT_EQ(store().get_string("lastLevelKey"), "b11p");
  EXPECT_EQ(store().get_string("lastCrossPromoDate_Quartzel"), "12/22/2026 18:00:00");
  EXPECT_EQ(store().get_string("crossPromosInstallClicked_Quartzel"), "True");
  // One save for each of the five writes above; settings do not gather their saves.
  EXPECT_EQ(saves, 5);
}

TEST_F(PlayerManagerTest, UnsavedStatusWriteShowsAtOnceButSavesRecountsAndRaisesNothing) {
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  Counter heard;
  const engine::Subscription listening =
      player.OnLevelStatusesChanged.subscribe(engine::Callback::of<&Counter::Hear>(&heard));
  // Taken before the write, so the checks below hold whatever the starting count is. A recount
  // would make it two higher.
  const int before = player.GetStarCountUpToPack(managers.free(1));

  player.SetLevelStatus(managers.free(0).levels[4], 2, false);
  // The status is read from the store and shows the write at once. The star counts come from the
  // last recount, so they stay behind until a saved write with stars brings the next one.
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[4]), 2);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), before);
  EXPECT_EQ(player.TotalStarCount(), before);
  EXPECT_EQ(heard.calls, 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(PlayerManagerTest, SavedWriteOfZeroSavesAndRaisesWithoutRecounting) {
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  Counter heard;
  const engine::Subscription listening =
      player.OnLevelStatusesChanged.subscribe(engine::Callback::of<&Counter::Hear>(&heard));
  // Three stars planted without a save or a recount. They act as a marker: if the write of zero
  // below recounted, they would turn up in the star count.
  player.SetLevelStatus(managers.free(0).levels[0], 3, false);

  // This level was closed at -1, so writing 0 does change its status, but it adds no stars and
  // therefore needs no recount.
  player.SetLevelStatus(managers.free(1).levels[5], 0, true);
  EXPECT_EQ(player.GetLevelStatus(managers.free(1).levels[5]), 0);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(heard.calls, 1);
  // The unsaved three stars are not counted yet: nothing recounted.
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 0);
}

TEST_F(PlayerManagerTest, SavedSolveSavesOnceRecountsAndRaisesOnce) {
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  std::vector<int> seen;
  // The listener reads the star count while it is being notified. Seeing 2 shows that the recount
  // came before the notification, as the other order would give 0, and a single entry shows that
  // it was raised once.
  const engine::Subscription listening =
      player.OnLevelStatusesChanged.subscribe(engine::Callback::from(
          &seen, [&] { seen.push_back(player.GetStarCountUpToPack(managers.free(1))); }));

  player.SetLevelStatus(managers.free(0).levels[0], 2, true);
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(player.TotalStarCount(), 2);
  EXPECT_EQ(saves, 1);
}

namespace {

// One save file shared with another copy of the game, which stores into `file` directly; the
// storage tells its store when that copy wrote, as a browser tells a tab.
class SharedStorage : public engine::PreferenceStorage {
 public:
  // Keeps a reference to `file`, so the entries must outlive the storage. The test declares them
  // before the platform that owns it.
  explicit SharedStorage(engine::PreferenceEntries& file) : file_(file) {}
  engine::PreferenceEntries load() override { return file_; }
  // Only the changes are merged in, so keys the other copy wrote survive this save. The full
  // result goes back to the store, which can then take over what the file holds now.
  std::optional<engine::PreferenceEntries> save(const engine::PreferenceChanges& changes) override {
    engine::merge_changes(file_, changes);
    return file_;
  }
  void watch(std::function<void()> written) override { written_ = std::move(written); }
  // Calls what watch() was given. Before that the function is empty and calling it would throw, so
  // the storage has to be installed first.
  void other_copy_wrote() const { written_(); }

 private:
  engine::PreferenceEntries& file_;
  std::function<void()> written_;
};

}  // namespace

TEST(PlayerManagerTwoCopies, ProgressAnotherCopyStoredIsCountedOpensPacksAndIsAnnouncedOnce) {
  engine::PreferenceEntries file;
  auto storage = std::make_unique<SharedStorage>(file);
  // Taken before the pointer is moved into the platform. The move changes the owner, not the
  // object's address, so the reference stays good while the platform lives.
  SharedStorage& shared = *storage;
  const engine::InstalledPlatform platform(engine::Platform{.storage = std::move(storage)});
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  int raised = 0;
  const engine::Subscription listening =
      player.OnLevelStatusesChanged.subscribe(engine::Callback::from(&raised, [&] { ++raised; }));

  // The other copy solved the whole first pack with three stars.
  for (int n = 0; n < 12; ++n) file["levelData[" + std::to_string(n) + "]"] = 3;
  shared.other_copy_wrote();
  // Twelve keys changed in the file, yet listeners hear of them as one change.
  EXPECT_EQ(raised, 1);
  // 12 levels * 3 stars = 36, counted although this copy made no write of its own.
  EXPECT_EQ(player.TotalStarCount(), 36);
  EXPECT_TRUE(player.IsPackUnlocked(managers.free(1)));
  EXPECT_TRUE(player.IsPackCompleted(managers.free(0)));
  // Opening the second pack moved its first level from -1 to 0.
  EXPECT_EQ(player.GetLevelStatus(managers.free(1).levels[0]), 0);

  // This copy's slower solve of a level does not lower the other's three stars.
  player.SetLevelStatus(managers.free(0).levels[4], 1, true);
  // at() throws if the key is missing and std::get throws if it holds another type, so this also
  // checks that the status is still an integer.
  EXPECT_EQ(std::get<int>(file.at("levelData[4]")), 3);
  EXPECT_EQ(player.GetLevelStatus(managers.free(0).levels[4]), 3);
  // The pack it opened reaches the file with that save.
  EXPECT_EQ(std::get<int>(file.at("levelData[12]")), 0);
}

namespace {

// `older` writes the keys of an earlier save, `after` is the complete store expected afterwards,
// and `saves` is the number of saves the conversion may take.
struct MigrationCase {
  const char* name;
  std::function<void(engine::PreferenceStore&)> older;
  engine::PreferenceEntries after;
  int saves;
  // GoogleTest finds this through the argument's type and prints the case's name in place of its
  // raw bytes.
  friend void PrintTo(const MigrationCase& c, std::ostream* os) { *os << c.name; }
};

class Migration : public PlayerManagerTest, public ::testing::WithParamInterface<MigrationCase> {};

}  // namespace

TEST_P(Migration, ConvertsOlderKeysOnceThroughTheSettings) {
  // The old keys have to be in the store before the scene is built, because the conversion runs
  // while ManagersScene is constructed; start() is not called here.
  GetParam().older(store());
  ManagersScene managers(1, 0);
  // Compares all entries, so it also shows that the old keys stay in place and that nothing else
  // was added.
  EXPECT_EQ(store().entries(), GetParam().after);
  EXPECT_EQ(saves, GetParam().saves);
}

// An old value is carried over only if its new key is absent and it differs from the default:
// sounds 0 becomes "False", while sounds 1 equals the default "True" and writes nothing. A last
// level of 7 becomes the key "b7". The closing lambda turns the case name into the test name, so
// names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    PlayerManager, Migration,
    ::testing::Values(
        MigrationCase{"NothingOld", [](auto&) {}, {}, 0},
        MigrationCase{"SoundsOff",
                      [](auto& s) { s.set_int("sounds", 0); },
                      {{"sounds", 0}, {"soundsOn", "False"}},
                      1},
        MigrationCase{
            "SoundsOnStaysUnwritten", [](auto& s) { s.set_int("sounds", 1); }, {{"sounds", 1}}, 0},
        MigrationCase{"SoundsOnAlreadyThere",
                      [](auto& s) {
                        s.set_int("sounds", 0);
                        // The new key is already there and wins over the old one, even though the
                        // old one says the opposite.
                        s.set_string("soundsOn", "True");
                      },
                      {{"sounds", 0}, {"soundsOn", "True"}},
                      0},
        MigrationCase{"LastLevel",
                      [](auto& s) { s.set_int("lastLevel", 7); },
                      {{"lastLevel", 7}, {"lastLevelKey", "b7"}},
                      1},
        MigrationCase{"Theme",
                      [](auto& s) { s.set_int("theme", 4); },
                      {{"theme", 4}, {"themeIndex", "4"}},
                      1},
        MigrationCase{"ThemeIndexWins",
                      [](auto& s) {
                        s.set_int("theme", 5);
                        s.set_string("themeIndex", "3");
                      },
                      {{"theme", 5}, {"themeIndex", "3"}},
                      0},
        // An old key of the wrong type is not a value to carry over.
        MigrationCase{
            "ThemeWrittenAsText", [](auto& s) { s.set_string("theme", "4"); }, {{"theme", "4"}}, 0},
        MigrationCase{"AllThree",
                      [](auto& s) {
                        // Three old keys convert into three settings, and each is saved on its
                        // own, hence three saves.
                        s.set_int("theme", 2);
                        s.set_int("sounds", 0);
                        s.set_int("lastLevel", 30);
                      },
                      {{"theme", 2},
                       {"themeIndex", "2"},
                       {"sounds", 0},
                       {"soundsOn", "False"},
                       {"lastLevel", 30},
                       {"lastLevelKey", "b30"}},
                      3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerManagerTest, PremiumLevelsAreAlwaysWatchedNeverGatedAndNeverWritten) {
  ManagersScene managers(1, 1);
  managers.start();
  PlayerManager& player = *managers.player;
  Counter heard;
  const engine::Subscription listening =
      player.OnLevelAdWatchedChanged.subscribe(engine::Callback::of<&Counter::Hear>(&heard));
  const LevelData& premium = managers.premium(0).levels[3];

  EXPECT_TRUE(player.GetLevelAdWatched(premium));
  EXPECT_FALSE(player.IsLevelWithAd(premium));
  // Writing false would contradict the answer above if it were stored. The call is dropped
  // completely: no entry, no notification, no save.
  player.SetLevelAdWatched(premium, false);
  EXPECT_THAT(store().entries(), IsEmpty());
  EXPECT_EQ(heard.calls, 0);
  EXPECT_EQ(saves, 0);
}

TEST_F(PlayerManagerTest, FreeLevelAdIsWatchedOnlyWhenStoredExactlyTrue) {
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  const LevelData& level = managers.free(1).levels[0];
  EXPECT_FALSE(player.GetLevelAdWatched(level));
  // Only the exact text "True" counts here. A PlayerSetting<bool> is more lenient and reads "true"
  // in any case.
  store().set_string("levelAdWatched[12]", "true");
  EXPECT_FALSE(player.GetLevelAdWatched(level));
  store().set_string("levelAdWatched[12]", "True");
  EXPECT_TRUE(player.GetLevelAdWatched(level));
}

TEST_F(PlayerManagerTest, WritingAFreeLevelsAdFlagStoresRaisesAndSaves) {
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  std::vector<int> savesSeen;
  // Records how many saves had happened at each notification. The first write notifies at 0 saves
  // and then saves, the second notifies at 1, which gives {0, 1}. A PlayerSetting does it the
  // other way round and saves before it notifies.
  const engine::Subscription listening = player.OnLevelAdWatchedChanged.subscribe(
      engine::Callback::from(&savesSeen, [&] { savesSeen.push_back(saves); }));

  player.SetLevelAdWatched(managers.free(1).levels[0], true);
  EXPECT_EQ(store().get_string("levelAdWatched[12]"), "True");
  EXPECT_TRUE(player.GetLevelAdWatched(managers.free(1).levels[0]));
  player.SetLevelAdWatched(managers.free(1).levels[0], false);
  EXPECT_EQ(store().get_string("levelAdWatched[12]"), "False");
  // Raised before the save, once per write.
  EXPECT_EQ(savesSeen, (std::vector<int>{0, 1}));
  EXPECT_EQ(saves, 2);
}

TEST_F(PlayerManagerTest, NoLevelAsksForAnAdWhileTheSetIsEmpty) {
  ManagersScene managers(2, 1);
  managers.start();
  // A free level whose advertisement was never watched is not gated either, so an unwatched flag
  // alone does not make a level ask for one.
  for (const game::PackData* pack : managers.levels->packsInOrder) {
    for (const LevelData& level : pack->levels) EXPECT_FALSE(managers.player->IsLevelWithAd(level));
  }
}
