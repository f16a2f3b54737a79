// Pointer routing: taps against drags past the threshold, blocking groups, inertia, the wheel.
#include "UiTestScene.hpp"

#include "engine/Log.hpp"

#include "engine/platform/Input.hpp"
#include "engine/scene/Event.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiInput.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

namespace {

// Drag threshold in pixels that send hands to the router. A pointer 7 pixels from its press still
// taps, while one exactly 8 pixels away drags.
constexpr float kThreshold = 8.0f;

// A full-screen list with a button near its top, and an overlay above everything, hidden.
class ListWithButton : public ::testing::Test {
 protected:
  void SetUp() override {
    // The builder fills the raw pointers below with objects that belong to the scene, so they are
    // valid only as long as ui is.
    ui = std::make_unique<UiTestScene>([&](SceneObject& canvas) {
      SceneObject& viewport = add_widget(canvas, "Scroll", stretched);
      viewport.add_component<UiImage>().color = {0, 0, 0, 0};  // takes drags between buttons
      view = &viewport.add_component<ScrollView>();
      // Anchored and pivoted at the viewport's top edge, so anchored y is 0 at the top of the list
      // and grows as the content moves up.
      SceneObject& c = add_widget(viewport, "Content",
                                  {.anchor_min = {0, 1},
                                   .anchor_max = {1, 1},
                                   .pivot = {0.5f, 1},
                                   .size_delta = {0, 2000}});
      content = c.get_component<RectTransform>();
      view->content = content;
      SceneObject& b = add_widget(c, "Button",
                                  {.anchor_min = {0.5f, 1},
                                   .anchor_max = {0.5f, 1},
                                   .pivot = {0.5f, 1},
                                   .size_delta = {200, 100},
                                   .anchored_position = {0, -200}});
      b.add_component<UiImage>();
      button = &b.add_component<Button>();
      button->on_click = [this] { ++taps; };
      overlay = &add_widget(canvas, "Overlay", stretched);
      // The image itself takes no pointer hits, so whatever the overlay stops is stopped by its
      // group alone.
      overlay->add_component<UiImage>().raycast_target = false;
      group = &overlay->add_component<WidgetGroup>();
      group->blocks_input = true;
      overlay->set_active(false);
    });
  }

  // Routes one pointer state, then runs one frame, so every press, move or lift takes a frame of
  // its own and the list moves between them.
  void send(PointerState pointer) {
    router.route(ui->scene, pointer, *ui->camera, kThreshold);
    ui->frames(1);
  }
  void press(Vec2 at) { send({.position = at, .down = true, .held = true}); }
  void move(Vec2 at) { send({.position = at, .held = true}); }
  void lift(Vec2 at) { send({.position = at, .up = true}); }
  float content_y() const { return content->anchored_position().y; }

  // The button's top edge is 200 units below the screen's top: its centre is at UI (0, 150).
  const Vec2 on_button = UiTestScene::pixel_of({0, 150});
  // UI y -100 lies below the button, whose bottom edge is at 100, so a press here lands on the
  // viewport's transparent image.
  const Vec2 off_button = UiTestScene::pixel_of({0, -100});

  std::unique_ptr<UiTestScene> ui;
  // Declared after ui, so it is destroyed first, while the widgets it may point to still exist.
  PointerRouter router;
  ScrollView* view = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
  SceneObject* overlay = nullptr;
  WidgetGroup* group = nullptr;
  int taps = 0;
};

}  // namespace

TEST_F(ListWithButton, ATapRunsTheHandlerAndRaisesTheEvent) {
  int raised = 0;
  const Subscription listening =
      button->clicked.subscribe(Callback::from(&raised, [&raised] { ++raised; }));
  press(on_button);
  EXPECT_EQ(button->target->state_tint(), button->pressed_tint) << "darker while pressed";
  // About 3.6 pixels from the press, well inside the threshold, so this slight slip still counts
  // as a tap.
  move(on_button + Vec2{3, 2});
  lift(on_button + Vec2{3, 2});
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(button->target->state_tint(), Color{1.0f});
  EXPECT_EQ(content_y(), 0.0f);
}

TEST_F(ListWithButton, ADragPastTheThresholdScrollsInsteadOfTapping) {
  struct Case {
    float moved;  // pixels upwards before the release
    bool tapped;
  };
  for (const Case c : {Case{kThreshold - 1, true}, Case{kThreshold, false}, Case{40, false}}) {
    taps = 0;
    // Puts the button back under on_button, since the previous case may have scrolled it away.
    content->set_anchored_position({0, 0});
    press(on_button);
    move(on_button + Vec2{0, c.moved});
    lift(on_button + Vec2{0, c.moved});
    EXPECT_EQ(taps, c.tapped ? 1 : 0) << c.moved;
    // A drag leaves the list coasting, which would carry over into the next case.
    view->stop_movement();
  }
}

TEST_F(ListWithButton, TheContentFollowsTheFingerOneToOneFromThePress) {
  struct Case {
    const char* what;
    std::vector<float> path;  // pixels upwards from the press, one frame each
  };
  const Case cases[] = {
      {"crossing the threshold midway", {10, 40}},
      {"in one jump", {40}},
      {"creeping up to it", {2, 4, 6, 7, 8, 9, 40}},
      {"and back down", {10, 40, 25}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    content->set_anchored_position({0, 0});
    press(on_button);
    for (float moved : c.path) {
      move(on_button + Vec2{0, moved});
      // Below the threshold the content has not started to follow, so there is nothing to compare
      // yet.
      if (!router.dragging()) continue;
      EXPECT_EQ(button->target->state_tint(), Color{1.0f}) << "no longer pressed";
      // Measured from the press, not from where the drag began: at 40 pixels the content stands at
      // 80 units, with the first 8 pixels included.
      EXPECT_NEAR(content_y(), moved * 2.0f, 1e-3f) << "a pixel is 2 units";
    }
    // Without this, a path that never became a drag would skip every check in the loop and pass.
    EXPECT_TRUE(router.dragging());
    lift(on_button + Vec2{0, c.path.back()});
    EXPECT_EQ(taps, 0);
    view->stop_movement();
  }
}

TEST_F(ListWithButton, ReleasedContentCoastsToAStop) {
  press(off_button);
  for (int step = 1; step <= 6; ++step) move(off_button + Vec2{0, 10.0f * step});
  const float released_at = content_y();
  lift(off_button + Vec2{0, 60});
  EXPECT_GT(view->velocity(), 0.0f);
  ui->frames(300);
  EXPECT_GT(content_y(), released_at) << "kept moving after the release";
  EXPECT_EQ(view->velocity(), 0.0f) << "came to rest";
  // The content is 2000 units high in a view of 800, so the scroll range ends at 1200.
  EXPECT_LE(content_y(), 1200.0f + 1e-2f);
}

TEST_F(ListWithButton, APressOnTheSlidingListStopsItAndOnlyASlowOneLetsTheTapThrough) {
  view->deceleration_rate = 0.01f;  // a short slide, so the button stays on screen
  struct Case {
    const char* what;
    bool settle;  // wait until the list slides slower than its catch speed
    int taps;
  };
  for (const Case c : {Case{"sliding fast", false, 0}, Case{"nearly still", true, 1}}) {
    SCOPED_TRACE(c.what);
    taps = 0;
    content->set_anchored_position({0, 0});
    press(off_button);
    // The first step of 4 pixels is below the threshold and the second reaches 8, where the drag
    // starts; the whole path moves the content 48 units.
    for (int step = 1; step <= 6; ++step) move(off_button + Vec2{0, 4.0f * step});
    lift(off_button + Vec2{0, 24});
    ASSERT_GT(view->velocity(), view->catch_speed);
    while (c.settle && view->velocity() > view->catch_speed) ui->frames(1);
    // A list already at rest would tap anyway, and the case would prove nothing.
    ASSERT_GT(view->velocity(), 0.0f);

    // The button's centre has moved up with the content.
    const Vec2 button_now = UiTestScene::pixel_of({0, 150 + content_y()});
    ASSERT_LT(button_now.y, UiTestScene::height);
    press(button_now);
    EXPECT_EQ(view->velocity(), 0.0f) << "stopped by the finger";
    const float stopped_at = content_y();
    lift(button_now);
    // Shows that lifting the finger does not set the caught list sliding again.
    ui->frames(30);
    EXPECT_EQ(content_y(), stopped_at);
    EXPECT_EQ(taps, c.taps);

    // The same press on a list at rest adds exactly one tap, giving 1 in total after the fast
    // slide and 2 after the slow one.
    press(button_now);
    lift(button_now);
    EXPECT_EQ(taps, c.taps + 1) << "the list at rest taps as always";
  }
}

TEST_F(ListWithButton, PulledPastTheTopTheContentSpringsBack) {
  press(off_button);
  // Crosses the threshold first, so the long pull that follows arrives in a drag already under
  // way.
  move(off_button + Vec2{0, -10});
  move(off_button + Vec2{0, -110});  // 200 units past the top
  const float pulled = content_y();
  EXPECT_LT(pulled, 0.0f);
  EXPECT_GT(pulled, -200.0f) << "resists the pull";
  lift(off_button + Vec2{0, -110});
  ui->frames(120);
  EXPECT_NEAR(content_y(), 0.0f, 0.01f);
  EXPECT_EQ(view->velocity(), 0.0f);
}

TEST_F(ListWithButton, TheWheelScrollsTheListUnderThePointerWithinItsEnds) {
  send({.position = off_button, .wheel = -1});
  EXPECT_NEAR(content_y(), view->scroll_sensitivity, 1e-3f) << "towards the user scrolls down";
  // Three notches back from one notch down would end two notches above the top; the wheel clamps
  // there, with no overshoot as in a drag.
  send({.position = off_button, .wheel = 3});
  EXPECT_NEAR(content_y(), 0.0f, 1e-3f) << "stops at the top";
}

TEST_F(ListWithButton, AShownBlockingGroupSwallowsTheTap) {
  struct Case {
    const char* what;
    bool shown;
    bool blocks;
    int taps;
  };
  // The hidden case keeps blocks_input set, so it shows that an inactive group blocks nothing.
  for (const Case c : {Case{"shown, blocking", true, true, 0}, Case{"hidden", false, true, 1},
                       Case{"shown, not blocking", true, false, 1}}) {
    taps = 0;
    overlay->set_active(c.shown);
    group->blocks_input = c.blocks;
    group->alpha = 1.0f;
    press(on_button);
    lift(on_button);
    EXPECT_EQ(taps, c.taps) << c.what;
  }
}

TEST_F(ListWithButton, ReleasingAwayFromTheButtonIsNoTap) {
  // The two points are 125 pixels apart, so a threshold of 1000 keeps this from becoming a drag;
  // only leaving the button can cancel the tap.
  router.route(ui->scene, {.position = on_button, .down = true, .held = true}, *ui->camera, 1000);
  router.route(ui->scene, {.position = off_button, .held = true}, *ui->camera, 1000);
  EXPECT_FALSE(button->pressed()) << "not shown pressed away from it";
  router.route(ui->scene, {.position = off_button, .up = true}, *ui->camera, 1000);
  EXPECT_EQ(taps, 0);
}

TEST_F(ListWithButton, AButtonHiddenWhilePressedIsForgotten) {
  press(on_button);
  EXPECT_EQ(router.pressed(), button);
  button->scene_object().set_active(false);
  // Checked before another frame runs: the router must drop a hidden button at once, not at the
  // next route.
  EXPECT_EQ(router.pressed(), nullptr);
  lift(on_button);
  EXPECT_EQ(taps, 0);
}

TEST_F(ListWithButton, AFailingHandlerIsLoggedAndTheNextTapStillWorks) {
  bool fail = true;
  button->on_click = [&] {
    if (fail) throw std::runtime_error("broken handler");
    ++taps;
  };
  std::string logged;
  // The sink writes into a local string, so the previous one has to be restored before the test
  // ends.
  const LogSink previous = set_log_sink([&](LogLevel, const std::string& line) { logged += line; });
  press(on_button);
  lift(on_button);
  fail = false;
  press(on_button);
  lift(on_button);
  set_log_sink(previous);
  EXPECT_NE(logged.find("broken handler"), std::string::npos);
  EXPECT_NE(logged.find("Button"), std::string::npos);
  // The handler throws before it counts, so the single tap comes from the second press.
  EXPECT_EQ(taps, 1);
}

TEST_F(ListWithButton, ThePlatformsPointerTapsWithTheEventSystemsThreshold) {
  SceneObject& events = ui->scene.create_object("EventSystem");
  events.add_component<EventSystem>().pixel_drag_threshold = 20;
  events.add_component<UiInput>();
  Input& in = input();
  in.set_window_size(UiTestScene::width, UiTestScene::height);
  // Window pixels count from the top-left.
  auto frame = [&](Vec2 game, bool held) {
    in.begin_frame();
    // Flips y, because game pixels count from the bottom: the button's centre is 125 pixels from
    // the top of the window.
    in.mouse_move(game.x, UiTestScene::height - game.y);
    in.mouse_button(held);
    ui->frames(1);
  };
  struct Case {
    float moved;
    int taps;
  };
  // 15 pixels would be a drag under kThreshold, so a tap here proves that the event system's 20 is
  // the one in force.
  for (const Case c : {Case{15, 1}, Case{25, 0}}) {
    taps = 0;
    frame(on_button, true);
    frame(on_button + Vec2{0, c.moved}, true);
    frame(on_button + Vec2{0, c.moved}, false);
    EXPECT_EQ(taps, c.taps) << c.moved;
    content->set_anchored_position({0, 0});
    view->stop_movement();
  }
}
