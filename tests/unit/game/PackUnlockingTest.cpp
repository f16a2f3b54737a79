// Pack unlocking by stars, star counts in menu order, completed packs and the cross-promotion.
#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight;
using game::LevelData;
using game::PackData;
using game::PlayerManager;
using test::ManagersScene;
using ::testing::Each;

namespace {

// Gives each test its own preferences store. Store() and StoreAll() write to it directly, past
// PlayerManager, so the tests call them before start() to stand for earlier play.
class PackUnlockingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.emplace(engine::Platform{.storage = std::make_unique<test::CountingStorage>(saves)});
  }

  // Stored statuses, as an earlier run left them.
  static void Store(const PackData& pack, const std::vector<int>& statuses) {
    // Writes only as many levels as there are statuses and leaves the rest as they were, so a
    // short list can follow StoreAll() to change the first few levels. The list must not be longer
    // than the pack.
    for (std::size_t i = 0; i < statuses.size(); ++i) {
      engine::preferences().set_int(PlayerManager::GetLevelStatusKey(pack.levels[i]), statuses[i]);
    }
  }
  static void StoreAll(const PackData& pack, int status) {
    Store(pack, std::vector<int>(PackData::packSize, status));
  }
  static std::vector<int> Statuses(const PlayerManager& player, const PackData& pack) {
    std::vector<int> statuses;
    for (const LevelData& level : pack.levels) statuses.push_back(player.GetLevelStatus(level));
    return statuses;
  }

  // The storage counts its saves in this variable. It is declared before `platform` and so is
  // destroyed after it.
  int saves = 0;
  std::optional<engine::InstalledPlatform> platform;
};

}  // namespace

// The rows fit a share of the 36 stars in each earlier free pack. It starts at 50%, grows by 3
// points a pack and stops at 95% from k = 16, with fractions dropped. For k = 2 that is 0.53 * 72
// = 38.16, so 38; for k = 17 it is 0.95 * 612 = 581.4, so 581. At k = 20 and 25 the product is a
// whole number, where a small rounding error would show.
TEST(TargetStars, FollowTheSinglePrecisionTableForEveryFreePack) {
  struct Case {
    int k;
    int target;
  };
  const Case cases[] = {{0, 0},    {1, 18},   {2, 38},   {3, 60},   {4, 84},   {5, 111},  {6, 140},
                        {7, 171},  {8, 204},  {9, 239},  {10, 277}, {11, 316}, {12, 358}, {13, 402},
                        {14, 448}, {15, 496}, {16, 547}, {17, 581}, {20, 684}, {25, 855}};
  for (const Case& c : cases) {
    game::FreePackData pack("free");
    pack.Init(c.k);
    EXPECT_EQ(PlayerManager::GetTargetStars(pack), c.target) << "k = " << c.k;
  }
}

TEST(TargetStars, PremiumPackNeedsNone) {
  game::PremiumPackData pack("premium");
  // A free pack with the same index needs 111 stars, so the zero comes from the pack's kind and
  // not from its position.
  pack.Init(5);
  EXPECT_EQ(PlayerManager::GetTargetStars(pack), 0);
}

TEST_F(PackUnlockingTest, FreshStoreOpensOnlyTheFirstFreePackAtStartUp) {
  ManagersScene managers(2, 1);
  PlayerManager& player = *managers.player;
  // Packs are opened by start(), so before it even the first one counts as closed.
  EXPECT_FALSE(player.IsPackUnlocked(managers.free(0)));
  managers.start();

  EXPECT_TRUE(player.IsPackUnlocked(managers.free(0)));
  EXPECT_FALSE(player.IsPackUnlocked(managers.free(1)));
  EXPECT_TRUE(player.IsPackUnlocked(managers.premium(0)));
  EXPECT_EQ(PlayerManager::GetTargetStars(managers.free(1)), 18);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 0);
  // With nothing stored, the levels of a closed pack read as -1. Opening the pack turns them to 0.
  EXPECT_THAT(Statuses(player, managers.free(1)), Each(-1));
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());
}

TEST_F(PackUnlockingTest, TheEighteenthStarOpensTheSecondPackWithinOneStatusEvent) {
  ManagersScene managers(3, 0);
  // Five levels with three stars and one with two make 17, one short of the 18 that the second
  // pack needs.
  Store(managers.free(0), {3, 3, 3, 3, 3, 2, 0, 0, 0, 0, 0, 0});
  // Opened by its own button and solved earlier: keeps its stars when the pack opens.
  Store(managers.free(1), {-1, -1, 2});
  managers.start();
  PlayerManager& player = *managers.player;
  ASSERT_EQ(player.GetStarCountUpToPack(managers.free(1)), 17);
  ASSERT_FALSE(player.IsPackUnlocked(managers.free(1)));

  // One entry for each event, built inside the callback. It shows what a listener can already see
  // at that moment, not just the state after the call.
  std::vector<std::string> heard;
  const engine::Subscription listening =
      player.OnLevelStatusesChanged.subscribe(engine::Callback::from(&heard, [&] {
        heard.push_back(
            std::string(player.IsPackUnlocked(managers.free(1)) ? "open" : "closed") +
            " level0=" + std::to_string(player.GetLevelStatus(managers.free(1).levels[0])));
      }));
  // An unsolved level gets one star: 17 + 1 = 18, exactly the target.
  player.SetLevelStatus(managers.free(0).levels[6], 1, true);

  // A single entry means that opening the pack raises no second event. Its text means that the
  // pack and its levels were already open when listeners were told.
  EXPECT_EQ(heard, std::vector<std::string>{"open level0=0"});
  EXPECT_EQ(Statuses(player, managers.free(1)),
            (std::vector<int>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The third pack needs 38 and has 18 + 2 = 20 before it.
  EXPECT_FALSE(player.IsPackUnlocked(managers.free(2)));
  // One save covers both the new star and the opened levels.
  EXPECT_EQ(saves, 1);
  // The pack just opened is not the last free one, so nothing is asked for.
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());
}

TEST_F(PackUnlockingTest, PremiumStarsBeforeAFreePackCountTowardsItsTarget) {
  ManagersScene managers(2, 1);  // F0 P0 F1
  Store(managers.premium(0), {3, 3, 3, 3, 3, 3});
  managers.start();
  PlayerManager& player = *managers.player;

  // The count covers the packs before the given one and leaves out its own stars. The premium pack
  // therefore reads 0 despite its 18, and the free pack after it reads 18.
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(0)), 0);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.premium(0)), 0);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 18);
  EXPECT_EQ(player.TotalStarCount(), 18);
  EXPECT_TRUE(player.IsPackUnlocked(managers.free(1)));
  EXPECT_THAT(Statuses(player, managers.free(1)), Each(0));
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());
}

TEST_F(PackUnlockingTest, StarCountsFollowTheMenuOrder) {
  ManagersScene managers(3, 2);            // F0 P0 F1 F2 P1
  Store(managers.free(0), {3, 2, 1, -1});  // a negative status is no stars
  Store(managers.premium(0), {2});
  Store(managers.free(1), {1, 1});
  Store(managers.premium(1), {3});
  managers.start();
  PlayerManager& player = *managers.player;

  // The packs hold 6, 2, 2, 0 and 3 stars in menu order. The running sums before each are 0, 6, 8,
  // 10 and 10, and the total is 13.
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(0)), 0);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.premium(0)), 6);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 8);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(2)), 10);
  EXPECT_EQ(player.GetStarCountUpToPack(managers.premium(1)), 10);
  EXPECT_EQ(player.TotalStarCount(), 13);
  EXPECT_EQ(PlayerManager::GetTargetStars(managers.premium(1)), 0);

  // An initialised pack that is not in the menu has no place in the order. Asking for its count
  // throws and does not return zero.
  game::FreePackData stranger("stranger");
  stranger.Init(0);
  EXPECT_THROW(player.GetStarCountUpToPack(stranger), std::out_of_range);
}

TEST_F(PackUnlockingTest, LaterPackOpensEvenWhenAnEarlierOneIsStillClosed) {
  ManagersScene managers(3, 1);  // F0 P0 F1 F2: F1 needs 18, F2 needs 38
  Store(managers.free(0), {3, 3, 3, 3, 3, 2});
  // Levels of the closed pack opened one by one by their buttons, and solved.
  Store(managers.free(1), {3, 3, 3, 3, 3, 3, 3});
  managers.start();
  PlayerManager& player = *managers.player;
  // The second pack has 17 of its 18 stars and stays closed. Its own seven solved levels add 21,
  // and 17 + 21 = 38 is just what the third pack needs.
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 17);
  EXPECT_FALSE(player.IsPackUnlocked(managers.free(1)));
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(2)), 38);
  EXPECT_TRUE(player.IsPackUnlocked(managers.free(2)));
  EXPECT_THAT(Statuses(player, managers.free(2)), Each(0));
}

TEST_F(PackUnlockingTest, OpeningTheLastFreePackDuringPlayAsksForTheCrossPromotion) {
  ManagersScene managers(2, 0);
  Store(managers.free(0), {3, 3, 3, 3, 3, 2});
  managers.start();
  PlayerManager& player = *managers.player;
  ASSERT_FALSE(player.IsPackUnlocked(managers.free(1)));

  // The level already has two stars, so the new status adds only one: 17 - 2 + 3 = 18.
  player.SetLevelStatus(managers.free(0).levels[5], 3, true);
  EXPECT_TRUE(player.IsPackUnlocked(managers.free(1)));
  EXPECT_TRUE(player.ShowCrossPromoOnNextMenu());
}

TEST_F(PackUnlockingTest, LastFreePackFoundOpenAtStartUpAsksForNothing) {
  ManagersScene managers(2, 0);
  // The 18 stars are there before start(), so the last pack opens while loading and not through a
  // solve. That difference alone decides whether the promotion is asked for.
  Store(managers.free(0), {3, 3, 3, 3, 3, 3});
  managers.start();
  PlayerManager& player = *managers.player;
  EXPECT_TRUE(player.IsPackUnlocked(managers.free(1)));
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());

  // Further solves find it open already.
  player.SetLevelStatus(managers.free(0).levels[6], 1, true);
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());
}

namespace {

struct FinalSolveCase {
  const char* name;
  bool premium;  // else the one free level still short of three stars
  int status;
  bool asks;
  // GoogleTest finds this by argument lookup and prints the case's name on a failure in place of
  // its raw bytes.
  friend void PrintTo(const FinalSolveCase& c, std::ostream* os) { *os << c.name; }
};

class FinalSolve : public PackUnlockingTest,
                   public ::testing::WithParamInterface<FinalSolveCase> {};

}  // namespace

TEST_P(FinalSolve, OnlyTheThirdStarOfTheLastImperfectFreeLevelAsksForTheCrossPromotion) {
  ManagersScene managers(2, 1);
  StoreAll(managers.free(0), 3);
  StoreAll(managers.free(1), 3);
  // Overwrites the first four levels only. Level 3 drops to one star and is then the one free
  // level that is not perfect.
  Store(managers.free(1), {3, 3, 3, 1});
  managers.start();
  PlayerManager& player = *managers.player;
  ASSERT_FALSE(player.ShowCrossPromoOnNextMenu());

  const LevelData& level =
      GetParam().premium ? managers.premium(0).levels[0] : managers.free(1).levels[3];
  player.SetLevelStatus(level, GetParam().status, true);
  EXPECT_EQ(player.ShowCrossPromoOnNextMenu(), GetParam().asks);
  // The premium case also has status 3, so the status alone does not decide. There the free level
  // keeps its one star and the free packs stay incomplete.
  EXPECT_EQ(player.allFreePacksCompleted(), !GetParam().premium && GetParam().status == 3);
}

INSTANTIATE_TEST_SUITE_P(PlayerManager, FinalSolve,
                         ::testing::Values(FinalSolveCase{"ThirdStar", false, 3, true},
                                           FinalSolveCase{"SecondStar", false, 2, false},
                                           FinalSolveCase{"PremiumThreeStars", true, 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PackUnlockingTest, RewritingAPerfectLevelDoesNotAskAgain) {
  ManagersScene managers(1, 0);
  StoreAll(managers.free(0), 3);
  managers.start();
  PlayerManager& player = *managers.player;
  // Three stars over three stars: the free packs count as completed, but the call did not complete
  // them, so nothing is asked for.
  player.SetLevelStatus(managers.free(0).levels[0], 3, true);
  EXPECT_TRUE(player.allFreePacksCompleted());
  EXPECT_FALSE(player.ShowCrossPromoOnNextMenu());
}

TEST_F(PackUnlockingTest, PackWithThreeStarsEverywhereIsCompletedWhateverItsKind) {
  ManagersScene managers(2, 2);
  StoreAll(managers.free(0), 3);
  StoreAll(managers.premium(0), 3);
  StoreAll(managers.free(1), 3);
  // Takes one star from level 2, which leaves this pack as the only free one not completed.
  Store(managers.free(1), {3, 3, 2});
  managers.start();
  PlayerManager& player = *managers.player;

  EXPECT_TRUE(player.IsPackCompleted(managers.free(0)));
  EXPECT_TRUE(player.IsPackCompleted(managers.premium(0)));
  EXPECT_FALSE(player.IsPackCompleted(managers.free(1)));
  EXPECT_FALSE(player.IsPackCompleted(managers.premium(1)));
  EXPECT_FALSE(player.allFreePacksCompleted());

  player.SetLevelStatus(managers.free(1).levels[2], 3, true);
  EXPECT_TRUE(player.IsPackCompleted(managers.free(1)));
  // An unfinished premium pack does not stand in the way.
  EXPECT_TRUE(player.allFreePacksCompleted());
}

TEST_F(PackUnlockingTest, AllFreePacksCompletedIsFalseUntilTheCompletedPacksAreCounted) {
  ManagersScene managers(1, 0);
  StoreAll(managers.free(0), 3);
  managers.start();
  PlayerManager& player = *managers.player;
  // The order of these three checks is the point. The packs are not counted yet, so the answer is
  // false despite the full pack; IsPackCompleted() counts them, and the same question then gives
  // true. A saved SetLevelStatus() also brings the answer up to date, as the tests above rely on.
  EXPECT_FALSE(player.allFreePacksCompleted());
  EXPECT_TRUE(player.IsPackCompleted(managers.free(0)));
  EXPECT_TRUE(player.allFreePacksCompleted());
}

TEST_F(PackUnlockingTest, CountsAreCachedBetweenSavedImprovements) {
  ManagersScene managers(2, 0);
  managers.start();
  PlayerManager& player = *managers.player;
  // This first question fills the cache with "not completed", which the direct writes to the store
  // do not clear.
  ASSERT_FALSE(player.IsPackCompleted(managers.free(0)));
  StoreAll(managers.free(0), 3);  // behind the manager's back
  EXPECT_FALSE(player.IsPackCompleted(managers.free(0)));
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 0);

  // One status saved through the manager makes both counts be taken anew. They then include the
  // levels written directly: 12 * 3 = 36.
  player.SetLevelStatus(managers.free(0).levels[0], 3, true);
  EXPECT_TRUE(player.IsPackCompleted(managers.free(0)));
  EXPECT_EQ(player.GetStarCountUpToPack(managers.free(1)), 36);
}
