// When a frame loop runs its next frame: at once while something changes, after the scene's next
// change, or on the next thing from outside; never for runs whose frames are counted.
#include "engine/platform/FramePace.hpp"
#include "engine/scene/Component.hpp"

#include <gtest/gtest.h>

using namespace shardsight::engine;

namespace {

using Wait = FramePace::Wait;

}  // namespace

TEST(FramePace, RestsOnlyAfterAFrameThatDrewNothingNewUntilTheNextChange) {
  struct Case {
    const char* what;
    bool drew;
    float next_change;
    float time_scale;
    FramePace::Next next;
  };
  // The next change is given in scene time and the wait in real time, so the one is divided by the
  // time scale: 0.75 s at half speed is a wait of 0.75 / 0.5 = 1.5 s. At a scale of zero the scene
  // never reaches its change, which leaves only something outside to wait for.
  const Case cases[] = {
      {"a change is looked at once more", true, kNoChange, 1.0f, {Wait::NextFrame}},
      {"a change in the next frame", false, 0.0f, 1.0f, {Wait::NextFrame}},
      {"a change later", false, 0.75f, 1.0f, {Wait::Seconds, 0.75}},
      {"on a clock at half speed", false, 0.75f, 0.5f, {Wait::Seconds, 1.5}},
      {"nothing under way", false, kNoChange, 1.0f, {Wait::Outside}},
      {"a stopped clock", false, 0.75f, 0.0f, {Wait::Outside}},
  };
  for (const Case& c : cases) {
    FramePace resting(true);
    EXPECT_EQ(resting.after_frame(c.drew, c.next_change, c.time_scale), c.next) << c.what;
    FramePace counted(false);
    EXPECT_EQ(counted.after_frame(c.drew, c.next_change, c.time_scale),
              FramePace::Next{Wait::NextFrame})
        << c.what << ", in a run whose frames are counted";
  }
}

TEST(FramePace, AStallCountsForATenthOfASecondAndAChosenRestWhole) {
  FramePace pace(true);
  EXPECT_FLOAT_EQ(pace.frame_seconds(0.016), 0.016f);
  EXPECT_FLOAT_EQ(pace.frame_seconds(3.0), 0.1f) << "a stall";
  EXPECT_FLOAT_EQ(pace.frame_seconds(-1.0), 0.0f) << "a clock gone back";
  // The rest chosen here widens what frame_seconds lets through, to 0.8 + 0.1 = 0.9 s. The three
  // readings below share it, so reading a frame's time does not use the rest up.
  pace.after_frame(false, 0.8f, 1.0f);
  EXPECT_FLOAT_EQ(pace.frame_seconds(0.81), 0.81f) << "the rest the loop chose";
  EXPECT_FLOAT_EQ(pace.frame_seconds(0.3), 0.3f) << "woken early";
  EXPECT_FLOAT_EQ(pace.frame_seconds(5.0), 0.9f) << "a stall past the rest";
  // A wait for something outside replaces the earlier rest, and the limit drops back to 0.1 s.
  pace.after_frame(false, kNoChange, 1.0f);
  EXPECT_FLOAT_EQ(pace.frame_seconds(60.0), 0.1f) << "a wait for outside counts no time";
}
