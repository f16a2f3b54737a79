// Euler angles, rotations, scalar helpers and seeded random draws.
#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/math/Scalar.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace shardsight::engine;

namespace {

// The largest difference on any axis, taken the short way round, so 359.9 and 0.1 are 0.2 apart.
// It compares the numbers, not the orientations: two different triples for the same rotation would
// look far apart.
float angle_error(Vec3 a, Vec3 b) {
  return std::max({std::abs(delta_angle(a.x, b.x)), std::abs(delta_angle(a.y, b.y)),
                   std::abs(delta_angle(a.z, b.z))});
}

}  // namespace

TEST(Euler, SolutionOrientationReadsBackAsHalfTurnAboutY) {
  // The z half turn makes (x, y, z) into (-x, -y, z), and the x half turn makes that (-x, y, -z),
  // which is a half turn about y.
  const Vec3 e = rotation_to_euler(euler_to_rotation({180, 0, 180}));
  EXPECT_LT(angle_error(e, {0, 180, 0}), 1e-3f) << e.x << " " << e.y << " " << e.z;
  EXPECT_GE(e.x, 0.0f);
  EXPECT_LT(e.x, 360.0f);
}

TEST(Euler, ComposesZThenXThenYAboutFixedAxes) {
  struct Case {
    Vec3 euler;
    Vec3 point;
    Vec3 expected;
  };
  // The last two rows tell the order apart. For {90, 90, 0}, x takes +y to +z and y takes that to
  // +x; with y first, +y would stay put and end at +z. For {90, 0, 90}, the wrong order would end
  // at +y.
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // +y turn carries +z towards +x
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},    // +x turn carries +y towards +z
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // +z turn carries +x towards +y
      {{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},   // x first, then y
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // z first, then x
  };
  for (const Case& c : cases) {
    const Vec3 got = euler_to_rotation(c.euler) * c.point;
    EXPECT_NEAR(glm::distance(got, c.expected), 0.0f, 1e-5f)
        << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
}

TEST(Euler, ReadBackRoundTripsRandomRotations) {
  // A fixed seed, so each run tests the same rotations and a failing index can be found again.
  Random draw(7);
  for (int i = 0; i < 2000; ++i) {
    // x stays off the poles at 90 and -90, where y and z are not unique and the triple could not
    // be compared. A negative x such as -30 reads back as 330, which angle_error counts as equal.
    const Vec3 e{draw.range(-89.0f, 89.0f), draw.range(0.0f, 360.0f), draw.range(0.0f, 360.0f)};
    const Quat q = euler_to_rotation(e);
    const Vec3 back = rotation_to_euler(q);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_GE(back[axis], 0.0f);
      EXPECT_LT(back[axis], 360.0f);
    }
    EXPECT_LT(angle_between(euler_to_rotation(back), q), 0.05f);
    EXPECT_LT(angle_error(back, e), 0.05f) << i;
  }
}

// With x at 90, the roll turns about the world's -y axis, so only the difference of y and z
// matters: {90, 30, 20} is the same rotation as {90, 10, 0}. The last check compares rotations,
// because the angles themselves rightly change.
TEST(Euler, PolesPutTheWholeTurnIntoY) {
  const Vec3 back = rotation_to_euler(euler_to_rotation({90, 30, 20}));
  EXPECT_NEAR(back.z, 0.0f, 1e-3f);
  EXPECT_NEAR(back.x, 90.0f, 0.1f);
  EXPECT_LT(angle_between(euler_to_rotation(back), euler_to_rotation({90, 30, 20})), 0.1f);
}

TEST(Euler, TurnInWorldAppliesAfterTheCurrentRotation) {
  const Quat start = euler_to_rotation({0, 0, 90});
  // Applied in the wrong order, the y turn would take +x to -z first, the roll would leave it
  // there, and the result would be (0, 0, -1).
  const Quat turned = turn_in_world(start, {0, 90, 0});
  // +x goes to +y by the roll, and a world turn about y leaves +y alone.
  EXPECT_NEAR(glm::distance(turned * Vec3{1, 0, 0}, Vec3{0, 1, 0}), 0.0f, 1e-5f);
}

TEST(Rotation, LookRotationPointsForwardAndKeepsUp) {
  const Quat q = look_rotation({1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(glm::distance(q * Vec3{0, 0, 1}, Vec3{1, 0, 0}), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(q * Vec3{0, 1, 0}, Vec3{0, 1, 0}), 0.0f, 1e-5f);
  // Forward and up are parallel here, so up cannot settle the roll, and only the forward direction
  // is checked.
  const Quat up = look_rotation({0, 1, 0}, {0, 1, 0});
  EXPECT_NEAR(glm::distance(up * Vec3{0, 0, 1}, Vec3{0, 1, 0}), 0.0f, 1e-5f);
}

TEST(Rotation, SlerpClampsItsFraction) {
  const Quat a = euler_to_rotation({0, 0, 0});
  const Quat b = euler_to_rotation({0, 90, 0});
  // Fractions outside 0 to 1 stop at the ends: -1 gives a and 2 gives b, with no turning past
  // either. Halfway along a 90 degree turn is 45.
  EXPECT_LT(angle_between(slerp_clamped(a, b, -1.0f), a), 1e-3f);
  EXPECT_LT(angle_between(slerp_clamped(a, b, 2.0f), b), 1e-3f);
  EXPECT_NEAR(angle_between(slerp_clamped(a, b, 0.5f), a), 45.0f, 1e-2f);
}

TEST(Scalar, SmoothstepClampsAndEases) {
  struct Case {
    float t, expected;
  };
  // The last row is the curve itself: at 0.25, 3t² - 2t³ is 0.1875 - 0.03125 = 0.15625, so the
  // result is 2 + 4 * 0.15625 = 2.625, below the 3 of a straight line.
  for (const Case c : {Case{-1, 2}, Case{0, 2}, Case{0.5f, 4}, Case{1, 6}, Case{3, 6},
                       Case{0.25f, 2 + 4 * (3 * 0.0625f - 2 * 0.015625f)}}) {
    EXPECT_FLOAT_EQ(smoothstep(2, 6, c.t), c.expected) << c.t;
  }
}

TEST(Scalar, DeltaAngleTakesTheShortWay) {
  struct Case {
    float from, to, expected;
  };
  // Whole turns drop out, so 720 to 45 is 45 and 10 to 370 is 0. Exactly half a turn could go
  // either way and is expected as +180, whatever the start.
  for (const Case c : {Case{359, 1, 2}, Case{1, 359, -2}, Case{0, 180, 180}, Case{10, 370, 0},
                       Case{-90, 90, 180}, Case{720, 45, 45}}) {
    EXPECT_FLOAT_EQ(delta_angle(c.from, c.to), c.expected) << c.from << " -> " << c.to;
  }
}

// The first bound can be drawn and the second cannot, in either direction: range(2, 5) gives 2 to
// 4 and range(5, 2) gives 3 to 5. Equal bounds give that value instead of an empty range.
TEST(Random, IntegersIncludeTheLowerBoundOnly) {
  Random draw(3);
  bool saw_low = false;
  for (int i = 0; i < 1000; ++i) {
    const int v = draw.range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    saw_low |= v == 2;
  }
  EXPECT_TRUE(saw_low);
  EXPECT_EQ(draw.range(4, 4), 4);
  for (int i = 0; i < 1000; ++i) {
    const int v = draw.range(5, 2);  // reversed: strictly above 2, up to 5
    ASSERT_GT(v, 2);
    ASSERT_LE(v, 5);
  }
}

TEST(Random, FloatsStayWithinBothEndsAndRepeatPerSeed) {
  // Both draw once in each pass, so they stay in step; an extra draw from one of them would break
  // the comparison from there on.
  Random a(11), b(11);
  for (int i = 0; i < 1000; ++i) {
    const float v = a.range(-1.5f, 1.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 1.5f);
    ASSERT_EQ(v, b.range(-1.5f, 1.5f));
  }
  EXPECT_EQ(a.range(0.25f, 0.25f), 0.25f);
}
