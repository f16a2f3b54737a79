// Whether the game's scene says truly when it changes: a frame loop rests on Scene::next_change(),
// so every frame is drawn and checked here, and one that draws something new within the time
// the scene said nothing would change fails the test, in every situation a player meets: the
// menu, its list flicked and its panels, a level from its intro through a drag and a coast to
// the solve and its result, and the tutorial's hand.
#include "GameScreenScene.hpp"
#include "engine/render/ChangedFrameFilter.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "game/core/Panels.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace shardsight;
using test::GameScreenTest;

namespace {

class FrameRest : public GameScreenTest {
 protected:
  // One frame as a resting loop runs it, drawn; true when it drew something new. When the frame
  // before drew nothing new and the scene then said nothing would change for longer than this
  // frame's time, and nothing came from outside, this frame must draw nothing new either (to
  // within the rounding of the game clock's sums).
  bool Drawn(const std::function<void()>& feed = {}) {
    const bool promised = !drewLast && !feed && delta < changeAfterLast - 1e-4f;
    Frame(feed);
    renderer.render(*scene, filter);
    drewLast = filter.passed();
    changeAfterLast = scene->next_change();
    EXPECT_FALSE(promised && drewLast)
        << "frame " << scene->time().frame() << " drew something new after the scene said "
        << "nothing would change for " << said << " s";
    said = changeAfterLast;
    return drewLast;
  }
  // Frames until the scene rests: it drew nothing new and waits for something from outside;
  // false when it did not within `limit` frames.
  bool Rests(int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (!Drawn() && std::isinf(scene->next_change())) return true;
    }
    return false;
  }
  // Frames for `seconds` of game time; how many drew something new.
  int DrawnOver(float seconds) {
    int drawn = 0;
    for (int i = 0; i < static_cast<int>(std::round(seconds / delta)); ++i) drawn += Drawn();
    return drawn;
  }
  void Start(bool firstLevelSolved = true) {
    GameScreenTest::Start(firstLevelSolved);
    renderer.render(*scene, filter);
    drewLast = true;
  }

  engine::SceneRenderer renderer;
  engine::ChangedFrameFilter filter{std::make_unique<engine::NullRenderer>()};
  bool drewLast = true;
  float changeAfterLast = 0.0f;
  float said = 0.0f;
};

}  // namespace

TEST_F(FrameRest, TheMenuAndItsPanelsRestOnceStill) {
  Start();
  ASSERT_TRUE(Rests()) << "the menu at start";
  EXPECT_EQ(DrawnOver(5.0f), 0);

  // The list flicked: it moves while it coasts, then rests where it stopped.
  Drawn([] { Press(540, 1200); });
  for (int y = 1150; y >= 700; y -= 50) Drawn([y] { MoveTo(540, static_cast<float>(y)); });
  Drawn([] { ReleasePointer(); });
  EXPECT_EQ(scene->next_change(), 0.0f) << "the list coasts";
  ASSERT_TRUE(Rests()) << "the list after its coast";

  // The settings panel and the quit question come in, stand still, and go.
  const std::function<void()> shows[] = {[this] { controller->ShowSettings(); },
                                         [] { engine::input().key_back(); }};
  const std::function<void()> hides[] = {[this] { controller->HideSettings(); },
                                         [this] { controller->HideQuit(); }};
  for (int panel = 0; panel < 2; ++panel) {
    SCOPED_TRACE(panel == 0 ? "settings" : "quit");
    Drawn(shows[panel]);
    ASSERT_TRUE(Rests()) << "the panel standing still";
    EXPECT_TRUE(controller->panels.IsShown(panel == 0 ? game::Panel::Settings : game::Panel::Quit));
    EXPECT_EQ(DrawnOver(3.0f), 0);
    Drawn(hides[panel]);
    ASSERT_TRUE(Rests()) << "the menu after the panel";
  }
}

TEST_F(FrameRest, ALevelChangesOnlyWithItsTimerUntilTouchedAndRestsAfterItsResult) {
  Start();
  ASSERT_TRUE(Rests());
  ASSERT_TRUE(Drawn([this] { controller->StartLevel(Free(0, 3)); })) << "the fade begins";
  for (int i = 0; i < 2000 && !Playable(); ++i) Drawn();
  ASSERT_TRUE(Playable());

  // Before any touch: the timer's seconds and nothing else.
  for (int i = 0; i < 3 && Drawn(); ++i) {
  }
  const float next = scene->next_change();
  EXPECT_GT(next, 0.0f);
  EXPECT_LE(next, 1.0f);
  EXPECT_EQ(DrawnOver(4.0f), 4) << "each second's new time";

  // A drag turns the shards; after the finger lifts they coast to a stop, and the level again
  // changes only with its timer.
  Drawn([] { Press(400, 900); });
  for (int x = 420; x <= 600; x += 20) Drawn([x] { MoveTo(static_cast<float>(x), 900); });
  Drawn([] { ReleasePointer(); });
  EXPECT_EQ(scene->next_change(), 0.0f) << "the shards coast";
  int coasting = 0;
  while (scene->next_change() == 0.0f && coasting < 600) {
    Drawn();
    ++coasting;
  }
  EXPECT_LT(coasting, 600) << "the coast never ends";
  EXPECT_GT(scene->next_change(), 0.0f);

  // A finger held still spends the drag's speed; lifting it then turns nothing more.
  Drawn([] { Press(400, 900); });
  Drawn([] { MoveTo(600, 900); });
  for (int i = 0; i < 60; ++i) Drawn();
  EXPECT_GT(scene->next_change(), 0.0f) << "a held finger's speed is spent";
  Drawn([] { ReleasePointer(); });
  EXPECT_GT(scene->next_change(), 0.0f) << "nothing left to coast on";

  // The solve and its result run through, then the result stands still.
  SolveAfter(4.0f);
  ASSERT_TRUE(Rests(2000));
  EXPECT_TRUE(Shown(*controller->result.btnMenu));
  EXPECT_EQ(DrawnOver(3.0f), 0);
}

TEST_F(FrameRest, AViewHeldAtTheSolutionIsSolvedAfterItsDelayWithoutATouch) {
  Start();
  Play(Free(0, 3));
  controller->polyImage->transform().set_rotation(controller->defaultQuat);
  // The delay is a promised change like the timer's: resting frames see it through.
  for (int i = 0; i < 40 && !controller->solved; ++i) Drawn();
  EXPECT_TRUE(controller->solved);
}

TEST_F(FrameRest, TheTutorialHandMovesInEveryFrame) {
  Start(false);
  for (int i = 0; i < 2000 && !Playable(); ++i) Drawn();
  ASSERT_TRUE(Playable());
  ASSERT_TRUE(Shown(Hand()));
  for (int i = 0; i < 20; ++i) {
    EXPECT_TRUE(Drawn());
    EXPECT_EQ(scene->next_change(), 0.0f);
  }
}
