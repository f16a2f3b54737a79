// The intro: how far from its solution each level starts, the tutorial levels' fixed starts, the
// growth to full size and the tutorial hand at its end.
#include "GameScreenScene.hpp"
#include "game/core/IntroPlan.hpp"
#include "game/core/SolveRules.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace shardsight;
using engine::Quat;
using engine::Vec3;
using game::IntroDifficultyFor;
using game::LevelData;
using test::GameScreenTest;

namespace {

// Checks a level's intro from its drawn start to its full size. The first four tests call the
// planning functions directly, comparing difficulty numbers with a table and drawn starts with
// expected rotations. The last two play levels through the game screen and read the level object's
// rotation and scale. The generator is shared, so a test that draws a start has to reseed it
// first.
LevelData FreeLevel(int idInGroup) {
  return LevelData{.packId = idInGroup / 12, .idInPack = idInGroup % 12, .isPremium = false};
}
LevelData PremiumLevel(int packId, int idInPack = 0) {
  return LevelData{.packId = packId, .idInPack = idInPack, .isPremium = true};
}

std::string Describe(const LevelData& level) {
  return (level.isPremium ? "premium pack " + std::to_string(level.packId) + " level "
                          : "free level ") +
         std::to_string(level.isPremium ? level.idInPack : level.idInGroup());
}

}  // namespace

TEST(IntroDifficulty, GrowsWithTheLevelUpToItsBounds) {
  struct Case {
    LevelData level;
    int L, B, Z;
  };
  // The second number is three times the first until 130 caps it: level 43 gives 129, while level
  // 44 would give 132 and gets 130. The third is 0 up to level 10 and equals the first from level
  // 11. A premium pack counts as 12 × (pack + 1) whatever the index, so pack 3 gives 48.
  const Case cases[] = {
      {FreeLevel(0), 0, 0, 0},           {FreeLevel(3), 3, 9, 0},
      {FreeLevel(10), 10, 30, 0},        {FreeLevel(11), 11, 33, 11},
      {FreeLevel(43), 43, 129, 43},      {FreeLevel(44), 44, 130, 44},
      {FreeLevel(100), 100, 130, 100},   {PremiumLevel(0), 12, 36, 12},
      {PremiumLevel(0, 11), 12, 36, 12}, {PremiumLevel(1, 3), 24, 72, 24},
      {PremiumLevel(3), 48, 130, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Describe(c.level));
    const game::IntroDifficulty d = IntroDifficultyFor(c.level);
    EXPECT_EQ(d.L, c.L);
    EXPECT_EQ(d.B, c.B);
    EXPECT_EQ(d.Z, c.Z);
  }
}

TEST(IntroDifficulty, TargetIsDrawnInAFixedOrder) {
  // x magnitude, x sign, y magnitude, y sign, roll: the same draws give the same start.
  const LevelData cases[] = {FreeLevel(11), FreeLevel(44), PremiumLevel(0), PremiumLevel(3, 7)};
  // Level 10 cannot stand in this list: its magnitude is exactly its bound of 30, which would fail
  // the strict upper check below.
  for (const LevelData& level : cases) {
    SCOPED_TRACE(Describe(level));
    const game::IntroDifficulty d = IntroDifficultyFor(level);
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
      engine::random().reseed(seed);
      const Quat target = game::DrawIntroTarget(level);
      engine::Random draws(seed);
      const int x = draws.range(30, d.B) * (draws.range(0, 2) == 0 ? 1 : -1);
      const int y = draws.range(30, d.B) * (draws.range(0, 2) == 0 ? 1 : -1);
      const int roll = draws.range(-d.Z, d.Z);
      EXPECT_GE(std::abs(x), 30);
      EXPECT_LT(std::abs(x), d.B);
      EXPECT_GE(roll, -d.Z);
      EXPECT_LT(roll, d.Z);
      // The drawn angles are offsets from the solution at (180, 0, 180), so x and roll have 180
      // added and y does not.
      const Quat expected = engine::euler_to_rotation(
          {static_cast<float>(x + 180), static_cast<float>(y), static_cast<float>(roll + 180)});
      EXPECT_LT(engine::angle_between(target, expected), 1e-3f) << "seed " << seed;
      // Nothing more was drawn.
      EXPECT_EQ(engine::random().range(0, 1 << 30), draws.range(0, 1 << 30)) << "seed " << seed;
    }
  }
}

// A magnitude range from 30 to 30 leaves one value and the roll bound is 0, so only the signs
// vary: four possible starts, at x 150 or 210 and y −30 or 30.
TEST(IntroDifficulty, LevelTenSwingsExactlyThirtyDegreesWithoutRoll) {
  const Quat solution = engine::euler_to_rotation({180, 0, 180});
  std::set<std::pair<int, int>> signs;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    engine::random().reseed(seed);
    const Quat target = game::DrawIntroTarget(FreeLevel(10));
    bool matched = false;
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) {
        const Quat corner = engine::euler_to_rotation(
            {180.0f + 30.0f * static_cast<float>(sx), 30.0f * static_cast<float>(sy), 180.0f});
        if (engine::angle_between(target, corner) < 1e-3f) {
          matched = true;
          signs.insert({sx, sy});
        }
      }
    }
    EXPECT_TRUE(matched) << "seed " << seed;
    // Two 30 degree turns about perpendicular axes combine to about 42 degrees, so every corner
    // lies past 30.
    EXPECT_GT(engine::angle_between(target, solution), 30.0f);
  }
  // Both signs of both turns come up.
  EXPECT_EQ(signs.size(), 4u);
}

// The targets are thrown away; what counts is the generator's next value. If it matches the one
// after level 3 from the same seed, a tutorial level leaves the sequence where an ordinary level
// does, and later draws do not shift.
TEST(IntroDifficulty, TutorialLevelsDrawTooThoughTheirTargetIsFixed) {
  for (int id : {0, 1, 2}) {
    SCOPED_TRACE(id);
    engine::random().reseed(99);
    game::DrawIntroTarget(FreeLevel(id));
    const int after = engine::random().range(0, 1 << 30);
    engine::random().reseed(99);
    game::DrawIntroTarget(FreeLevel(3));
    EXPECT_EQ(after, engine::random().range(0, 1 << 30));
  }
}

TEST_F(GameScreenTest, TutorialLevelsStartFromFixedOrientationsAndShowTheHand) {
  const Quat solution = engine::euler_to_rotation({180, 0, 180});
  struct Case {
    int level;
    Quat start;
    bool hand;
  };
  const Case cases[] = {
      {0, engine::euler_to_rotation({180, 45, 180}), true},
      {1, engine::euler_to_rotation({360, 0, 180}), true},
      // No swing: 34 passes of four world turns by (−1, −1, 0) from the solution.
      {2, Turned(solution, std::vector<Vec3>(136, Vec3{-1, -1, 0})), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Start();
    Play(Free(0, c.level));
    const engine::Transform& level = controller->polyImage->transform();
    EXPECT_LT(engine::angle_between(level.rotation(), c.start), 1e-2f);
    EXPECT_EQ(Shown(Hand()), c.hand);
    // Play returns in the first playable frame, and the intro must not have counted towards the
    // time that decides the stars.
    EXPECT_EQ(controller->levelDuration, 0.0f);
  }
}

TEST_F(GameScreenTest, IntroGrowsTheLevelToFullSizeInThirtyFourPasses) {
  Start();
  // Every pass waits 0.02 s; at this frame time each takes exactly one frame.
  SetDelta(0.02f);
  controller->StartLevel(Free(0, 7));
  ASSERT_TRUE(RunUntil([this] { return controller->polyImage && controller->intro; }));
  const float full = SquareFullScale();
  const Quat solution = engine::euler_to_rotation({180, 0, 180});
  std::vector<float> scales{controller->polyImage->transform().local_scale().x};
  // The scale is recorded after each frame, including the one that ends the intro, which gives one
  // setup entry plus 34 passes.
  while (controller->intro) {
    Frame();
    scales.push_back(controller->polyImage->transform().local_scale().x);
  }
  // The setup pass grows it to 0.03 and every following pass by 0.03 more, up to 1.
  ASSERT_EQ(scales.size(), 35u);
  EXPECT_NEAR(scales.front(), full * 0.03f, 1e-4f);
  // Entry 32 is 33 × 0.03 = 0.99; the next step would reach 1.02 and is cut to 1, which the last
  // pass repeats.
  EXPECT_NEAR(scales[32], full * 0.99f, 1e-3f);
  EXPECT_NEAR(scales[33], full, 1e-4f);
  EXPECT_NEAR(scales.back(), full, 1e-4f);
  EXPECT_FALSE(Shown(Hand()));
  // Level 7's swing bound is 21: it starts more than 21 degrees off about both tilts.
  const Quat start = controller->polyImage->transform().rotation();
  EXPECT_GT(engine::angle_between(start, solution), 21.0f);
  EXPECT_FALSE(game::IsNearSolution(controller->defaultRotation, engine::rotation_to_euler(start)));
}
