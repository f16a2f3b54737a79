// Turning the level object by drag on the game screen: the scale of a drag, its subdivision, the
// first frame of a touch, the coasting, the tutorial's hand and the settings panel's pause.
#include "GameScreenScene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace shardsight;
using engine::Quat;
using engine::Vec3;
using test::GameScreenTest;

namespace {

// Degrees between two rotations.
float Off(const Quat& a, const Quat& b) {
  return engine::angle_between(a, b);
}

// Well away from the solution about x, so that no drag about y can solve the level.
const Quat kAway = engine::euler_to_rotation({220, 0, 180});

class Drag : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    Start();
    Play(Free(0, 3));
    level().set_rotation(kAway);
  }
  engine::Transform& level() const { return controller->polyImage->transform(); }
};

}  // namespace

TEST_F(Drag, HundredAndEightPixelsOnA1080PixelScreenTurnInSeventeenSteps) {
  Frame([] { Press(500, 900); });
  ASSERT_LT(Off(level().rotation(), kAway), 1e-4f);

  // Right by 108 pixels and up by 54: seventeen steps of (0.5°, −1°).
  Frame([] { MoveTo(608, 846); });
  EXPECT_FLOAT_EQ(controller->drag.touchDeltaX, -17.0f);
  EXPECT_FLOAT_EQ(controller->drag.touchDeltaY, 8.5f);
  const Quat stepped = Turned(kAway, std::vector<Vec3>(17, Vec3{0.5f, -1.0f, 0.0f}));
  EXPECT_LT(Off(level().rotation(), stepped), 1e-3f);
  // One turn of the whole drag would land elsewhere: the steps are what the test sees.
  ASSERT_GT(Off(Turned(kAway, {{8.5f, -17.0f, 0.0f}}), stepped), 0.1f);
  EXPECT_FLOAT_EQ(controller->drag.levelAccX, -8.5f);
  EXPECT_FLOAT_EQ(controller->drag.levelAccY, 4.25f);

  // The smoothed speed halves the sum with the last one.
  Frame([] { MoveTo(716, 900); });
  EXPECT_FLOAT_EQ(controller->drag.touchDeltaX, -17.0f);
  EXPECT_FLOAT_EQ(controller->drag.levelAccX, (-8.5f - 17.0f) * 0.5f);
  EXPECT_FLOAT_EQ(controller->drag.levelAccY, (4.25f - 8.5f) * 0.5f);
}

TEST_F(Drag, SmallMoveIsOneTurn) {
  Frame([] { Press(500, 900); });
  Frame([] { MoveTo(503, 898); });
  const float perPixel = 170.0f / 1080.0f;
  EXPECT_NEAR(controller->drag.touchDeltaX, -3 * perPixel, 1e-5f);
  EXPECT_NEAR(controller->drag.touchDeltaX, -0.47f, 0.01f);
  EXPECT_NEAR(controller->drag.touchDeltaY, 2 * perPixel, 1e-5f);
  EXPECT_LT(Off(level().rotation(), Turned(kAway, {{2 * perPixel, -3 * perPixel, 0.0f}})), 1e-4f);
}

TEST_F(Drag, FirstFrameOfATouchNeverTurnsAndStopsTheCoasting) {
  controller->drag.levelAccX = 6.0f;
  controller->drag.levelAccY = -4.0f;
  Frame([] { Press(300, 700); });
  EXPECT_LT(Off(level().rotation(), kAway), 1e-4f);
  EXPECT_EQ(controller->drag.levelAccX, 0.0f);
  EXPECT_EQ(controller->drag.levelAccY, 0.0f);
  EXPECT_EQ(controller->drag.lastTouchPos, (engine::Vec2{300, 1920 - 700}));
}

TEST_F(Drag, ReleaseKeepsTheLastSpeedWhichThenDecays) {
  Frame([] { Press(500, 900); });
  Frame([] { MoveTo(608, 900); });
  Frame([] { engine::input().mouse_button(false); });
  const float dt = delta;
  const float speed = -8.5f * (1.0f - 0.9f * dt * 3.0f);
  EXPECT_FLOAT_EQ(controller->drag.levelAccX, speed);
  EXPECT_EQ(controller->drag.touchPos, (engine::Vec2{-1, -1}));
  const Quat released = Turned(kAway, std::vector<Vec3>(17, Vec3{0, -1, 0}));
  EXPECT_LT(Off(level().rotation(), Turned(released, {{0, speed * dt * 10.0f, 0}})), 1e-3f);

  // Each coasting frame keeps 1 − 2.7 × frame time of the speed.
  Frame();
  EXPECT_FLOAT_EQ(controller->drag.levelAccX, speed * (1.0f - 2.7f * dt));
}

TEST_F(Drag, SettingsPanelFreezesInputTimerAndSolveCheck) {
  controller->ShowSettings();
  const float duration = controller->levelDuration;
  Frame([] { Press(500, 900); });
  Frame([] { MoveTo(608, 900); });
  EXPECT_LT(Off(level().rotation(), kAway), 1e-4f);
  EXPECT_EQ(controller->drag.lastTouchPos, (engine::Vec2{-1, -1}));
  level().set_rotation(controller->defaultQuat);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(controller->levelDuration, duration);
  EXPECT_FALSE(controller->solved);

  controller->HideSettings();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(controller->solved);
  EXPECT_GT(controller->levelDuration, duration);
}

TEST_F(GameScreenTest, TutorialHandRunsItsPathForASecondRestsAndRestartsWithoutATrail) {
  // The hand's area is 300 UI units square in the middle: ±2 world units on this screen.
  struct Case {
    int level;
    engine::Vec2 from, to;
  };
  const Case cases[] = {{0, {-2, 0}, {2, 0}}, {1, {0, 2}, {0, -2}}, {2, {-2, 2}, {2, -2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Start();
    Play(Free(0, c.level));
    ASSERT_TRUE(Shown(Hand()));
    const float z = Hand().transform().position().z;
    SetDelta(0.125f);
    controller->timeCounter = 0.0f;
    auto at = [this] { return Hand().transform().position(); };

    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_NEAR(at().x, (c.from.x + c.to.x) / 2, 1e-4f);
    EXPECT_NEAR(at().y, (c.from.y + c.to.y) / 2, 1e-4f);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_NEAR(at().x, c.to.x, 1e-4f);
    EXPECT_NEAR(at().y, c.to.y, 1e-4f);
    EXPECT_NEAR(at().z, z, 1e-4f);
    // It rests at the end until 1.5 s ...
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_FLOAT_EQ(controller->timeCounter, 1.5f);
    EXPECT_NEAR(at().x, c.to.x, 1e-4f);
    EXPECT_NEAR(at().y, c.to.y, 1e-4f);
    EXPECT_GT(trail->point_count(), 2u);
    // ... and in the first frame past it starts over, its trail cleared.
    Frame();
    EXPECT_EQ(controller->timeCounter, 0.0f);
    EXPECT_NEAR(at().x, c.from.x, 1e-4f);
    EXPECT_NEAR(at().y, c.from.y, 1e-4f);
    EXPECT_LE(trail->point_count(), 1u);
  }
}

TEST_F(GameScreenTest, TutorialHandStaysStillOnOtherLevels) {
  Start();
  Play(Free(0, 3));
  EXPECT_FALSE(Shown(Hand()));
  const Vec3 before = Hand().transform().position();
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(controller->timeCounter, 0.0f);
  EXPECT_EQ(Hand().transform().position(), before);
}
