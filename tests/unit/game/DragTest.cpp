// The drag in numbers: pointer places in, turns about the world's axes out, the coasting after a
// release, the tutorial's one-way drags, and the keys' and stick's steering.
#include "game/core/Drag.hpp"

#include "game/catalogue/LevelData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace shardsight::game;
using shardsight::engine::Vec2;

namespace {

constexpr float kWidth = 1080.0f;
constexpr float kDt = 0.02f;

// A drag whose pointer went down at `from` on the frame before.
Drag PressedAt(Vec2 from) {
  Drag drag;
  drag.Update(from, kDt, kWidth, DragLimit::None);
  return drag;
}

}  // namespace

TEST(DragInNumbers, AMoveTurnsInStepsOfAtMostADegree) {
  struct Case {
    const char* what;
    Vec2 from, to;
    float aboutX, aboutY;
    int steps;
  };
  // 170° across 1080 pixels: 108 pixels turn 17°.
  const Case cases[] = {
      {"right 108, up 54", {500, 1020}, {608, 1074}, 0.5f, -1.0f, 17},
      {"left 108", {500, 1020}, {392, 1020}, 0.0f, 1.0f, 17},
      {"down 27 turns 4.25° in four steps", {500, 1020}, {500, 993}, -4.25f / 4, 0.0f, 4},
      {"right 3, down 2: one turn",
       {500, 1020},
       {503, 1018},
       -2 * 170 / kWidth,
       -3 * 170 / kWidth,
       1},
      {"held still: one turn of nothing", {500, 1020}, {500, 1020}, 0.0f, 0.0f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag drag = PressedAt(c.from);
    const DragTurn turn = drag.Update(c.to, kDt, kWidth, DragLimit::None);
    EXPECT_EQ(turn.steps, c.steps);
    EXPECT_FLOAT_EQ(turn.aboutX, c.aboutX);
    EXPECT_FLOAT_EQ(turn.aboutY, c.aboutY);
    EXPECT_EQ(drag.lastTouchPos, c.to);
  }
}

TEST(DragInNumbers, TheFirstFrameOfATouchNeverTurnsAndStopsTheCoasting) {
  Drag drag;
  drag.levelAccX = 6.0f;
  drag.levelAccY = -4.0f;
  const DragTurn turn = drag.Update({300, 1220}, kDt, kWidth, DragLimit::None);
  EXPECT_EQ(turn.steps, 0);
  EXPECT_EQ(drag.levelAccX, 0.0f);
  EXPECT_EQ(drag.levelAccY, 0.0f);
  EXPECT_EQ(drag.lastTouchPos, (Vec2{300, 1220}));
}

TEST(DragInNumbers, AReleaseCoastsOnTheSmoothedSpeedWhichDecays) {
  Drag drag = PressedAt({500, 1020});
  drag.Update({608, 1020}, kDt, kWidth, DragLimit::None);
  // The speed is the mean of the last speed and this move.
  EXPECT_FLOAT_EQ(drag.levelAccX, -8.5f);
  drag.Update({716, 1020}, kDt, kWidth, DragLimit::None);
  EXPECT_FLOAT_EQ(drag.levelAccX, (-8.5f - 17.0f) * 0.5f);

  float speed = drag.levelAccX;
  for (int frame = 0; frame < 3; ++frame) {
    const DragTurn turn = drag.Update(Drag::kNoPointer, kDt, kWidth, DragLimit::None);
    speed *= 1.0f - 2.7f * kDt;
    EXPECT_FLOAT_EQ(drag.levelAccX, speed);
    EXPECT_EQ(turn.steps, 1);
    EXPECT_FLOAT_EQ(turn.aboutY, speed * kDt * 10.0f);
    EXPECT_EQ(turn.aboutX, 0.0f);
  }
  EXPECT_EQ(drag.lastTouchPos, Drag::kNoPointer);
}

TEST(DragInNumbers, ALongFrameSpendsTheCoastAndNeverTurnsItRound) {
  Drag drag = PressedAt({500, 1020});
  drag.Update({608, 1020}, kDt, kWidth, DragLimit::None);
  ASSERT_TRUE(drag.Moving());
  // A frame of a whole second: the decay of a 50th of a second would overshoot past zero.
  const DragTurn turn = drag.Update(Drag::kNoPointer, 1.0f, kWidth, DragLimit::None);
  EXPECT_EQ(drag.levelAccX, 0.0f);
  EXPECT_EQ(drag.levelAccY, 0.0f);
  EXPECT_EQ(turn.aboutY, 0.0f);
  EXPECT_FALSE(drag.Moving());
}

TEST(DragInNumbers, TutorialLevelsAllowOneDirectionOfDrag) {
  struct Case {
    LevelData level;
    float x, y, wantX, wantY;
  };
  const LevelData first{.packId = 0, .idInPack = 0, .isPremium = false};
  const LevelData second{.packId = 0, .idInPack = 1, .isPremium = false};
  const LevelData third{.packId = 0, .idInPack = 2, .isPremium = false};
  const Case cases[] = {
      // Level 0: horizontal only, finger moving right.
      {first, -3, 2, -3, 0},
      {first, 3, 2, 0, 0},
      // Level 1: vertical only, finger moving down.
      {second, -3, -2, 0, -2},
      {second, -3, 2, 0, 0},
      // Level 2: right and down together, turning equally about both axes.
      {third, -3, -1, -2, -2},
      {third, -3, 1, 0, 0},
      {third, 3, -1, 0, 0},
      // Everything else turns freely, a premium level with the same number too.
      {{.packId = 0, .idInPack = 3, .isPremium = false}, 3, 2, 3, 2},
      {{.packId = 1, .idInPack = 0, .isPremium = false}, 3, 2, 3, 2},
      {{.packId = 0, .idInPack = 0, .isPremium = true}, 3, 2, 3, 2},
      {{.packId = 0, .idInPack = 2, .isPremium = true}, 3, -1, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level.idInGroup()) + (c.level.isPremium ? "p" : "") +
                 " drag " + std::to_string(c.x) + ", " + std::to_string(c.y));
    Drag drag;
    drag.touchDeltaX = c.x;
    drag.touchDeltaY = c.y;
    drag.Limit(DragLimitFor(c.level));
    EXPECT_FLOAT_EQ(drag.touchDeltaX, c.wantX);
    EXPECT_FLOAT_EQ(drag.touchDeltaY, c.wantY);
  }
}

TEST(DragInNumbers, ALimitedMoveIsLimitedBeforeItIsTurnedAndCoastedOn) {
  // Right and up on the first tutorial level: only the rightward part is kept.
  Drag drag = PressedAt({500, 1020});
  const DragTurn turn = drag.Update({608, 1074}, kDt, kWidth, DragLimit::RightOnly);
  EXPECT_EQ(turn.steps, 17);
  EXPECT_FLOAT_EQ(turn.aboutX, 0.0f);
  EXPECT_FLOAT_EQ(turn.aboutY, -1.0f);
  EXPECT_FLOAT_EQ(drag.levelAccY, 0.0f);
  EXPECT_FLOAT_EQ(drag.levelAccX, -8.5f);
}

TEST(DragInNumbers, SteeringMovesAsAFingerDraggingThatWayAtTheSteadyRate) {
  struct Case {
    const char* what;
    Vec2 direction;
    float aboutX, aboutY;
  };
  const float step = Drag::kSteerRate * kDt;  // 0.8° in a frame of 20 ms
  const Case cases[] = {
      {"right, as a finger moving right", {1, 0}, 0.0f, -step},
      {"left", {-1, 0}, 0.0f, step},
      {"up, as a finger moving up", {0, 1}, step, 0.0f},
      {"half way down and left", {-0.5f, -0.5f}, -step * 0.5f, step * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drag drag;
    const DragTurn turn = drag.Steer(c.direction, kDt, DragLimit::None);
    EXPECT_EQ(turn.steps, 1);
    EXPECT_FLOAT_EQ(turn.aboutX, c.aboutX);
    EXPECT_FLOAT_EQ(turn.aboutY, c.aboutY);
    // The smoothed speed the drag would have, from rest.
    EXPECT_FLOAT_EQ(drag.levelAccX, c.aboutY * 0.5f);
    EXPECT_FLOAT_EQ(drag.levelAccY, c.aboutX * 0.5f);
  }
}

TEST(DragInNumbers, SteeringCoastsTheDragsWayAndAPressAfterItStartsAnew) {
  Drag drag;
  for (int frame = 0; frame < 30; ++frame) drag.Steer({1, 0}, kDt, DragLimit::None);
  const float step = Drag::kSteerRate * kDt;
  EXPECT_NEAR(drag.levelAccX, -step, 1e-5f) << "the smoothed speed reaches the steady one";
  const DragTurn coast = drag.Update(Drag::kNoPointer, kDt, kWidth, DragLimit::None);
  EXPECT_NEAR(coast.aboutY, -step * (1.0f - 2.7f * kDt) * kDt * 10.0f, 1e-5f);

  drag.Steer({1, 0}, kDt, DragLimit::None);
  const DragTurn press = drag.Update({500, 1020}, kDt, kWidth, DragLimit::None);
  EXPECT_EQ(press.steps, 0) << "no jump from where a pointer last was";
  EXPECT_EQ(drag.levelAccX, 0.0f);
}

TEST(DragInNumbers, SteeringKeepsToTheTutorialsDirections) {
  const float step = Drag::kSteerRate * kDt;
  struct Case {
    DragLimit limit;
    Vec2 direction;
    float aboutX, aboutY;
  };
  const Case cases[] = {
      {DragLimit::RightOnly, {1, 1}, 0.0f, -step},
      {DragLimit::RightOnly, {-1, 0}, 0.0f, 0.0f},
      {DragLimit::DownOnly, {1, -1}, -step, 0.0f},
      {DragLimit::RightAndDownTogether, {1, -1}, -step, -step},
      {DragLimit::RightAndDownTogether, {1, 0}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.direction.x) + ", " + std::to_string(c.direction.y));
    Drag drag;
    const DragTurn turn = drag.Steer(c.direction, kDt, c.limit);
    EXPECT_FLOAT_EQ(turn.aboutX, c.aboutX);
    EXPECT_FLOAT_EQ(turn.aboutY, c.aboutY);
  }
}

TEST(DragInNumbers, ATapOfAKeyWithItsCoastingTurnsLessThanTheSolveWindowIsWide) {
  // At 30 to 144 frames a second: one frame's steering, then the coasting until it stops.
  for (const float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    Drag drag;
    float turned = drag.Steer({1, 0}, dt, DragLimit::None).aboutY;
    for (int frame = 0; frame < 5000; ++frame) {
      turned += drag.Update(Drag::kNoPointer, dt, kWidth, DragLimit::None).aboutY;
    }
    // The view is near the solution within 2° either way.
    EXPECT_LT(std::abs(turned), 4.0f) << "at " << 1.0f / dt << " frames a second";
  }
}
