// Frame routines at a fixed frame time.
#include "engine/Log.hpp"
#include "engine/scene/Scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight::engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Routines note the frame they reach each point in.
class Host : public Component {
 public:
  std::vector<std::string> notes;

  void note(const std::string& what) {
    // Gives entries such as "frame@0", so one list shows both the order of the steps and the frame
    // each ran in.
    notes.push_back(what + "@" + std::to_string(time().frame()));
  }

  Routine Waits(float seconds) {
    note("begin");
    co_await wait_seconds(seconds);
    note("end");
  }
  // Suspends after each note, so "done" comes count frames after the start: Frames(2) begun in
  // frame 0 notes frame@0, frame@1 and done@2.
  Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      note("frame");
      co_await next_frame();
    }
    note("done");
  }
  Routine Outer() {
    note("outer");
    co_await start(Frames(2));
    note("outer resumed");
  }
  Routine Immediate() {
    note("immediate");
    co_return;
  }
  Routine AwaitsImmediate() {
    co_await start(Immediate());
    note("after immediate");
  }
  Routine Fails() {
    note("before");
    co_await next_frame();
    throw std::runtime_error("bad step");
  }
};

class Routines : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every frame advances game time by 0.1 s, whatever delta is passed to scene.frame.
    scene.time().set_fixed_delta(0.1f);
    scene.load([this](Scene& s) { host = &s.create_object("host").add_component<Host>(); });
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(1.0f);
  }

  Scene scene;
  Host* host = nullptr;
};

}  // namespace

TEST_F(Routines, FirstStepRunsInsideTheStartingCall) {
  host->start_routine(host->Frames(1));
  EXPECT_THAT(host->notes, ElementsAre("frame@0"));
}

TEST_F(Routines, WaitEndsOnTheFirstFrameWithEnoughGameTime) {
  struct Case {
    float seconds;
    int frames_until_end;
  };
  // 0.25 s falls between frames and ends on the third, at 0.3 s; a wait of zero still costs one
  // frame.
  for (const Case c : {Case{0.3f, 3}, Case{0.25f, 3}, Case{0.1f, 1}, Case{0.0f, 1}}) {
    host->notes.clear();
    // Frames keep counting across the cases, so the expected end is relative to this one.
    const auto began = scene.time().frame();
    RoutineHandle h = host->start_routine(host->Waits(c.seconds));
    // Stops one frame short to show the wait does not end early; for a one-frame wait this runs
    // nothing, so the routine must have suspended at its start.
    frames(c.frames_until_end - 1);
    EXPECT_TRUE(h.running()) << c.seconds;
    frames(1);
    EXPECT_FALSE(h.running()) << c.seconds;
    EXPECT_EQ(host->notes.back(), "end@" + std::to_string(began + c.frames_until_end));
  }
}

TEST_F(Routines, TheSceneSaysWhenTheNextRoutineResumes) {
  frames(1);  // the host starts
  EXPECT_EQ(scene.next_change(), kNoChange) << "no routine";
  RoutineHandle slow = host->start_routine(host->Waits(5.0f));
  RoutineHandle quick = host->start_routine(host->Waits(0.3f));
  EXPECT_FLOAT_EQ(scene.next_change(), 0.3f) << "the soonest wait";
  frames(1);
  EXPECT_FLOAT_EQ(scene.next_change(), 0.2f) << "less what the frame took";
  frames(2);
  EXPECT_FALSE(quick.running());
  // Three frames have used 0.3 s, which ends the quick wait and leaves 4.7 of the slow one's 5 s.
  EXPECT_FLOAT_EQ(scene.next_change(), 4.7f);
  RoutineHandle outer = host->start_routine(host->Outer());
  EXPECT_EQ(scene.next_change(), 0.0f) << "a routine waiting on one that runs every frame";
  outer.stop();
  slow.stop();
  EXPECT_EQ(scene.next_change(), kNoChange);
}

TEST_F(Routines, AwaitingAnotherRoutineResumesWhenItEnds) {
  host->start_routine(host->Outer());
  frames(3);
  // The outer routine resumes in the same frame its inner one ends, not one later.
  EXPECT_THAT(host->notes,
              ElementsAre("outer@0", "frame@0", "frame@1", "done@2", "outer resumed@2"));
}

TEST_F(Routines, AwaitingARoutineThatEndsInItsFirstStepGoesOnAtOnce) {
  host->start_routine(host->AwaitsImmediate());
  // No frame has run: awaiting a routine that has already ended does not suspend the caller.
  EXPECT_THAT(host->notes, ElementsAre("immediate@0", "after immediate@0"));
}

TEST_F(Routines, StopThroughTheHandle) {
  RoutineHandle h = host->start_routine(host->Frames(10));
  frames(2);
  h.stop();
  frames(3);
  EXPECT_FALSE(h.running());
  EXPECT_THAT(host->notes, ElementsAre("frame@0", "frame@1", "frame@2"));
}

TEST_F(Routines, StoppingAWaitingRoutineStopsTheOneItWaitsFor) {
  RoutineHandle outer = host->start_routine(host->Outer());
  frames(1);
  outer.stop();
  frames(3);
  // Had the inner routine lived on, it would have added done@2.
  EXPECT_THAT(host->notes, ElementsAre("outer@0", "frame@0", "frame@1"));
}

TEST_F(Routines, DeactivatingTheObjectStopsItsRoutines) {
  RoutineHandle a = host->start_routine(host->Frames(10));
  RoutineHandle b = host->start_routine(host->Waits(5.0f));
  frames(1);
  host->scene_object().set_active(false);
  // Activating the object again must not revive the routines that were stopped, so no note follows
  // frame@1.
  host->scene_object().set_active(true);
  frames(3);
  EXPECT_FALSE(a.running());
  EXPECT_FALSE(b.running());
  EXPECT_THAT(host->notes, ElementsAre("frame@0", "begin@0", "frame@1"));
}

TEST_F(Routines, ExceptionInAStepEndsOnlyThatRoutine) {
  std::vector<std::string> lines;
  LogSink previous =
      set_log_sink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  RoutineHandle failing = host->start_routine(host->Fails());
  // Started after the failing one and stepped in the same frames, so reaching done@3 shows that
  // the exception did not cut the others short.
  RoutineHandle healthy = host->start_routine(host->Frames(3));
  frames(4);
  set_log_sink(previous);
  EXPECT_FALSE(failing.running());
  EXPECT_FALSE(healthy.running());
  EXPECT_EQ(host->notes.back(), "done@3");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], HasSubstr("host"));
  EXPECT_THAT(lines[0], HasSubstr("bad step"));
}

TEST_F(Routines, ARoutineMayStopItself) {
  struct SelfStopper : Component {
    RoutineHandle self;
    int steps = 0;
    Routine Run() {
      for (;;) {
        ++steps;
        // Stops the routine from inside its own running step: the step goes on to the next
        // co_await and is never resumed from there.
        if (steps == 2) self.stop();
        co_await next_frame();
      }
    }
  };
  auto& stopper = host->scene_object().add_component<SelfStopper>();
  // The first step runs inside start_routine, before self is assigned, which is why the routine
  // waits for its second step to stop itself.
  stopper.self = stopper.start_routine(stopper.Run());
  frames(5);
  EXPECT_EQ(stopper.steps, 2);
  EXPECT_FALSE(stopper.self.running());
}
