// How near the view must be, the stars by time and the timer's text.
#include "game/core/SolveRules.hpp"

#include "game/catalogue/LevelData.hpp"

#include <gtest/gtest.h>

using namespace shardsight::game;

// Pins down the rules of a solved level with tables of inputs and expected results: the angle
// tolerance, the star limits, the timer text and the reported level name. The functions are called
// directly, without a scene, and the cases sit on both sides of each limit.
TEST(SolveCheck, RollMayUseWhatTiltsLeaveOfTheBudget) {
  struct Case {
    float dx, dy, dz;
    bool near;
  };
  // The first two differences may reach 2 each and all three together 13, signs ignored: 2 + 2 + 9
  // = 13 passes, 2 + 2 + 9.1 fails, and 2.01 fails on its own.
  const Case cases[] = {
      {1.5f, 1.5f, 9.9f, true},   {2.0f, 2.0f, 9.0f, true},    {2.0f, 2.0f, 9.1f, false},
      {2.01f, 0.0f, 0.0f, false}, {0.0f, 2.01f, 0.0f, false},  {0.0f, 0.0f, 13.0f, true},
      {0.0f, 0.0f, 13.1f, false}, {-1.5f, -1.5f, -9.9f, true},
  };
  const shardsight::engine::Vec3 reference{0, 180, 0};
  for (const Case& c : cases) {
    EXPECT_EQ(IsNearSolution(reference, reference + shardsight::engine::Vec3{c.dx, c.dy, c.dz}),
              c.near)
        << c.dx << " " << c.dy << " " << c.dz;
  }
}

TEST(SolveCheck, AnglesAcrossZeroAreNear) {
  // Differences go the short way round: 1 to 359 is 2 degrees, while 358 to 1 is 3 and too far.
  EXPECT_TRUE(IsNearSolution({1, 180, 0}, {359, 180, 0}));
  EXPECT_TRUE(IsNearSolution({359, 180, 0}, {1, 180, 0}));
  EXPECT_FALSE(IsNearSolution({358, 180, 0}, {1, 180, 0}));
}

TEST(SolveCheck, StarsDropStrictlyAtFifteenAndThirtySeconds) {
  struct Case {
    float seconds;
    int stars;
  };
  for (const Case c : {Case{0, 3}, Case{14.99f, 3}, Case{15.0f, 2}, Case{29.99f, 2}, Case{30.0f, 1},
                       Case{600, 1}}) {
    EXPECT_EQ(StarsForDuration(c.seconds), c.stars) << c.seconds;
  }
}

TEST(SolveCheck, TimerTextShowsMinutesAndTwoDigitSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are cut, not rounded, and minutes never turn into hours: 3725 = 62 * 60 + 5.
  for (const Case c : {Case{0.0f, "0′ 00″"}, Case{7.9f, "0′ 07″"}, Case{75.4f, "1′ 15″"},
                       Case{600.0f, "10′ 00″"}, Case{3725.0f, "62′ 05″"}}) {
    EXPECT_EQ(FormatLevelDuration(c.seconds), c.text) << c.seconds;
  }
}

TEST(SolveCheck, ReportedLevelNameMarksPremiumLevels) {
  struct Case {
    LevelData level;
    const char* name;
  };
  // The number fits packId * 12 + idInPack: 3 * 12 + 4 = 40 and 2 * 12 + 5 = 29.
  const Case cases[] = {{{.packId = 3, .idInPack = 4, .isPremium = true}, "premium40"},
                        {{.packId = 0, .idInPack = 0, .isPremium = false}, "0"},
                        {{.packId = 2, .idInPack = 5, .isPremium = false}, "29"}};
  for (const Case& c : cases) EXPECT_EQ(AnalyticsLevelName(c.level), c.name);
}
