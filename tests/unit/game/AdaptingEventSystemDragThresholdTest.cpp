// The drag threshold scaled to the screen's pixel density.
#include "engine/Log.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/input/AdaptingEventSystemDragThreshold.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace shardsight;
using engine::EventSystem;
using game::AdaptingEventSystemDragThreshold;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Checks how AdaptingEventSystemDragThreshold turns a screen density into the pixel_drag_threshold
// of an event system. The expected value is density * referencePixelDrag / referenceDPI, rounded
// to whole pixels. The fixture collects log lines through its own sink and saves the global screen
// density, and TearDown puts both back. Tests that pass their own density to UpdatePixelDrag turn
// runOnCreate off, so that the call under test is the one that sets the threshold.
class DragThreshold : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = engine::set_log_sink(
        [this](engine::LogLevel, const std::string& line) { logLines.push_back(line); });
    previousDpi_ = engine::screen().dpi;
  }
  void TearDown() override {
    // The sink installed by SetUp captures this fixture, so it has to be replaced before the
    // fixture is destroyed.
    engine::set_log_sink(std::move(previousSink_));
    engine::screen().dpi = previousDpi_;
  }

  // An event system and the adapter on one object, the adapter given that event system.
  AdaptingEventSystemDragThreshold& AddAdapter(engine::SceneObject& object, bool runOnCreate) {
    auto& events = object.add_component<EventSystem>();
    auto& adapter = object.add_component<AdaptingEventSystemDragThreshold>();
    // Both fields are set after add_component, which works because the creation step runs later;
    // an immediate one would find no event system.
    adapter.eventSystem = &events;
    adapter.runOnCreate = runOnCreate;
    return adapter;
  }

  std::vector<std::string> logLines;
  engine::Scene scene;

 private:
  engine::LogSink previousSink_;
  float previousDpi_ = 0;
};

TEST_F(DragThreshold, DefaultsKeepEightPixelsPerHundredDpiRoundingHalfToEven) {
  struct Case {
    float dpi;
    int pixels;
  };
  // Several densities land on a half: 156.25 gives 12.5 and goes down to 12, while 168.75 gives
  // 13.5 and goes up to 14. Rounding halves upwards would fail on 156.25 and on 106.25, which
  // gives 8.5.
  const Case cases[] = {{72, 6},       {100, 8},    {156.25f, 12}, {160, 13},
                        {168.75f, 14}, {240, 19},   {320, 26},     {480, 38},
                        {0, 0},        {93.75f, 8}, {106.25f, 8},  {118.75f, 10}};
  AdaptingEventSystemDragThreshold* adapter = nullptr;
  scene.load([&](engine::Scene& s) { adapter = &AddAdapter(s.create_object("events"), false); });
  for (const Case& c : cases) {
    adapter->UpdatePixelDrag(c.dpi);
    EXPECT_EQ(adapter->eventSystem->pixel_drag_threshold, c.pixels) << c.dpi << " dpi";
  }
  // A density of 0 is an ordinary input with 0 pixels as its answer, so it logs nothing either.
  EXPECT_THAT(logLines, IsEmpty());
}

TEST_F(DragThreshold, OtherReferenceScalesItsOwnPixelCount) {
  AdaptingEventSystemDragThreshold* adapter = nullptr;
  scene.load([&](engine::Scene& s) { adapter = &AddAdapter(s.create_object("events"), false); });
  adapter->referenceDPI = 160;
  adapter->referencePixelDrag = 10;
  adapter->UpdatePixelDrag(480);
  EXPECT_EQ(adapter->eventSystem->pixel_drag_threshold, 30);
  // 120 * 10 / 160 is 7.5, which goes to the even 8; the 480 above gives exactly 30.
  adapter->UpdatePixelDrag(120);
  EXPECT_EQ(adapter->eventSystem->pixel_drag_threshold, 8);
}

TEST_F(DragThreshold, CreationUsesTheReportedDensityUnlessRunOnCreateIsOff) {
  engine::screen().dpi = 320;
  AdaptingEventSystemDragThreshold* onCreate = nullptr;
  AdaptingEventSystemDragThreshold* notOnCreate = nullptr;
  scene.load([&](engine::Scene& s) {
    onCreate = &AddAdapter(s.create_object("adapted"), true);
    notOnCreate = &AddAdapter(s.create_object("left alone"), false);
    // 11 is neither the default 8 nor the 26 that 320 dpi gives (25.6 rounded), so finding it
    // afterwards proves that nothing wrote to it.
    notOnCreate->eventSystem->pixel_drag_threshold = 11;
  });
  EXPECT_EQ(onCreate->eventSystem->pixel_drag_threshold, 26);
  EXPECT_EQ(notOnCreate->eventSystem->pixel_drag_threshold, 11);
}

TEST_F(DragThreshold, WithoutEventSystemWarnsWithTheObjectAndChangesNothing) {
  EventSystem* events = nullptr;
  scene.load([&](engine::Scene& s) {
    auto& object = s.create_object("UI EventSystem");
    events = &object.add_component<EventSystem>();
    // The adapter's eventSystem stays unset although one sits on the same object: creation does
    // not look for it, unlike Reset. The warning also shows that runOnCreate starts out on.
    object.add_component<AdaptingEventSystemDragThreshold>();
  });
  EXPECT_EQ(events->pixel_drag_threshold, 8);
  EXPECT_THAT(logLines, ElementsAre("shardsight: warning: UI EventSystem: Trying to set pixel drag "
                                    "for adapting to screen dpi, but there is no event system "
                                    "assigned to the script"));
}

TEST_F(DragThreshold, ResetRestoresDefaultsAndTakesTheEventSystemOnItsObject) {
  scene.load([&](engine::Scene& s) {
    auto& object = s.create_object("events");
    auto& events = object.add_component<EventSystem>();
    auto& adapter = object.add_component<AdaptingEventSystemDragThreshold>();
    // All three fields get values other than their defaults, so the checks below fail if Reset
    // misses one.
    adapter.referenceDPI = 5;
    adapter.referencePixelDrag = 1;
    adapter.runOnCreate = false;
    adapter.Reset();
    EXPECT_EQ(adapter.eventSystem, &events);
    EXPECT_EQ(adapter.referenceDPI, 100);
    EXPECT_EQ(adapter.referencePixelDrag, 8.0f);
    EXPECT_TRUE(adapter.runOnCreate);
  });
}

TEST_F(DragThreshold, ReferenceDensityThatIsNotPositiveLeavesTheThresholdWithAWarning) {
  AdaptingEventSystemDragThreshold* adapter = nullptr;
  scene.load([&](engine::Scene& s) { adapter = &AddAdapter(s.create_object("events"), false); });
  // Zero cannot be divided by, and -100 would give a negative count, -25.6 pixels.
  for (int reference : {0, -100}) {
    // Cleared so that ElementsAre sees just the warning of this pass.
    logLines.clear();
    adapter->referenceDPI = reference;
    adapter->UpdatePixelDrag(320);
    EXPECT_EQ(adapter->eventSystem->pixel_drag_threshold, 8);
    EXPECT_THAT(logLines, ElementsAre(HasSubstr("referenceDPI")));
  }
}

TEST_F(DragThreshold, DensityGivingNoPixelCountLeavesTheThresholdWithAWarning) {
  AdaptingEventSystemDragThreshold* adapter = nullptr;
  scene.load([&](engine::Scene& s) { adapter = &AddAdapter(s.create_object("events"), false); });
  // NaN and infinity have no whole number, and 1.0e12 * 8 / 100 is 8e10, beyond a 32-bit int.
  for (float dpi :
       {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1.0e12f}) {
    logLines.clear();
    adapter->UpdatePixelDrag(dpi);
    EXPECT_EQ(adapter->eventSystem->pixel_drag_threshold, 8) << dpi;
    EXPECT_THAT(logLines, ElementsAre(HasSubstr("no usable drag threshold"))) << dpi;
  }
}

}  // namespace
