// The level flow: start-up, the back key, the fades, the switches between menu and level and
// their overlaps, and the more-stars panel.
#include "GameScreenScene.hpp"
#include "StringTableFixture.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/progress/PlayerManager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shardsight;
using test::GameScreenTest;

namespace {

// Steps the controller frame by frame through starting, solving and leaving levels, and judges it
// by which objects are shown, by the level it holds and by the alpha of the fade overlay. Start
// normally brings a test to the menu, Play to a level whose intro is over, and BackOnMenu waits
// for the switch back; in between, Frame and RunUntil advance the controller's routines. The menu
// checks also demand a hidden overlay, so they hold only once a switch has finished. Saved
// statuses and replaced level resources are put in place before Start.
class Flow : public GameScreenTest {
 protected:
  void Back() {
    Frame([] { engine::input().key_back(); });
  }
  // What the menu state looks like, whichever way it was reached.
  void ExpectMenu() const {
    EXPECT_EQ(controller->polyImage, nullptr);
    EXPECT_TRUE(Shown(*menuObject));
    EXPECT_TRUE(Shown(*controller->btnSounds));
    EXPECT_FALSE(Shown(*controller->hud.btnBack));
    EXPECT_FALSE(Shown(*controller->result.btnMenu));
    EXPECT_FALSE(Shown(*controller->hud.btnHelp));
    EXPECT_FALSE(Shown(controller->result.resultText->scene_object()));
    EXPECT_FALSE(Shown(*controller->hud.objResultStars));
    EXPECT_FALSE(Shown(Hand()));
    EXPECT_FALSE(Shown(Fade()));
  }
};

}  // namespace

TEST_F(Flow, StartUpPlaysTheFirstLevelOnlyWhileItWasNeverSolved) {
  struct Case {
    int status;
    bool plays;
  };
  // A locked status reads as open by then: start-up opens the first pack before the controller
  // looks.
  for (const Case c : {Case{0, true}, Case{1, false}, Case{3, false}, Case{-1, true}}) {
    SCOPED_TRACE("status " + std::to_string(c.status));
    // Written before Start, since start-up decides from it whether the first level plays.
    engine::preferences().set_int("levelData[0]", c.status);
    Start(false);
    EXPECT_FALSE(Shown(controller->result.resultText->scene_object()));
    if (c.plays) {
      EXPECT_EQ(controller->currentLevel, &Free(0, 0));
      EXPECT_EQ(player->LastLevelKey.Value(), "b0");
      EXPECT_TRUE(Shown(Fade()));
      ASSERT_TRUE(RunUntil([this] { return Playable(); }));
      EXPECT_FALSE(Shown(*menuObject));
      EXPECT_FALSE(Shown(*controller->btnSounds));
      EXPECT_TRUE(Shown(*controller->hud.btnBack));
      EXPECT_TRUE(Shown(*controller->hud.objResultStars));
    } else {
      // A level that started by mistake would need some frames to show up, so the menu is checked
      // only after sixty.
      for (int i = 0; i < 60; ++i) Frame();
      EXPECT_EQ(controller->currentLevel, nullptr);
      ExpectMenu();
    }
  }
}

TEST_F(Flow, BackKeyOpensTheQuitPanelOnTheMenuAndLeavesALevel) {
  Start();
  Back();
  EXPECT_TRUE(Shown(*controller->panels.quit));
  EXPECT_EQ(controller->currentLevel, nullptr);
  controller->HideQuit();

  // During play the back button shows: back to the menu.
  Play(Free(0, 3));
  Back();
  EXPECT_FALSE(Shown(*controller->panels.quit));
  ASSERT_TRUE(BackOnMenu());
  ExpectMenu();

  // During the solve sequence neither button shows: the quit panel again.
  Play(Free(0, 4));
  controller->polyImage->transform().set_rotation(controller->defaultQuat);
  ASSERT_TRUE(RunUntil([this] { return controller->solved; }));
  Back();
  EXPECT_TRUE(Shown(*controller->panels.quit));
  EXPECT_NE(controller->polyImage, nullptr);
  controller->HideQuit();

  // After it, the menu button shows: back to the menu.
  ASSERT_TRUE(RunUntil([this] { return Shown(*controller->result.btnMenu); }));
  Back();
  EXPECT_FALSE(Shown(*controller->panels.quit));
  ASSERT_TRUE(BackOnMenu());
  ExpectMenu();
}

TEST_F(Flow, FadeLongerThanItsFrameEndsAtTheExactAlpha) {
  Start();
  SetDelta(0.5f);
  // One frame with the new step has to pass first, as a routine's first pass uses the time of the
  // frame it starts in.
  Frame();
  engine::RoutineHandle in = controller->start_routine(controller->FadeIn(0.3f));
  // The first pass runs inside start_routine, before another frame. It is already 0.5 s into a 0.3
  // s fade, a share of about 1.67, so the share has to be capped at 1: the smoothstep of 1.67
  // would come out near -0.93.
  EXPECT_EQ(controller->fadeGroup->alpha, 1.0f);
  EXPECT_TRUE(Shown(Fade()));
  Frame();
  EXPECT_FALSE(in.running());
  EXPECT_EQ(controller->fadeGroup->alpha, 1.0f);
  // A finished fade in leaves the overlay up to cover the swap; the fade out is what hides it.
  EXPECT_TRUE(Shown(Fade()));

  engine::RoutineHandle out = controller->start_routine(controller->FadeOut(0.3f));
  EXPECT_EQ(controller->fadeGroup->alpha, 0.0f);
  Frame();
  EXPECT_FALSE(out.running());
  EXPECT_EQ(controller->fadeGroup->alpha, 0.0f);
  EXPECT_FALSE(Shown(Fade()));
}

TEST_F(Flow, FadesFollowTheSmoothstepOfTheirTime) {
  Start();
  SetDelta(0.1f);
  Frame();
  controller->start_routine(controller->FadeIn(0.4f));
  std::vector<float> alphas{controller->fadeGroup->alpha};
  for (int i = 0; i < 3; ++i) {
    Frame();
    alphas.push_back(controller->fadeGroup->alpha);
  }
  // Steps of 0.1 s in a 0.4 s fade give shares of 0.25, 0.5, 0.75 and 1. With 3t² - 2t³ the first
  // is 0.1875 - 0.03125 = 0.15625. The first value is read before any frame, so three frames yield
  // four values.
  const std::vector<float> expected = {0.15625f, 0.5f, 0.84375f, 1.0f};
  ASSERT_EQ(alphas.size(), expected.size());
  for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f);
}

TEST_F(Flow, LeavingDuringTheIntroStopsItAndTheNextLevelStartsAFreshOne) {
  Start();
  controller->StartLevel(Free(0, 3));
  ASSERT_TRUE(RunUntil([this] {
    return controller->polyImage && controller->intro && !Shown(Fade()) &&
           controller->polyImage->transform().local_scale().x > 1.0f;
  }));
  ASSERT_TRUE(controller->introRoutine.running());
  // The level object outlives the click while the overlay closes over it, so this reference is
  // still good for the two frames below, but not once the menu is back.
  const engine::Transform& level = controller->polyImage->transform();
  controller->MenuClicked();
  // The click itself stops the routine; waiting for the swap would let the level go on growing and
  // turning under the closing overlay.
  EXPECT_FALSE(controller->introRoutine.running());
  const engine::Vec3 scale = level.local_scale();
  const engine::Quat rotation = level.rotation();
  Frame();
  Frame();
  // Stopped where it was.
  EXPECT_EQ(level.local_scale(), scale);
  EXPECT_LT(engine::angle_between(level.rotation(), rotation), 1e-4f);
  ASSERT_TRUE(BackOnMenu());
  ExpectMenu();
  // A stopped intro never reaches its end, where the flag is cleared, so the flag is still set on
  // the menu; the next level's own intro clears it.
  EXPECT_TRUE(controller->intro);

  Play(Free(0, 4));
  EXPECT_FALSE(controller->intro);
  EXPECT_NEAR(controller->polyImage->transform().local_scale().x, SquareFullScale(), 1e-4f);
  EXPECT_FALSE(Shown(Hand()));
}

TEST_F(Flow, NextStartHidesTheResultAndShowsAllThreeStarsAgain) {
  Start();
  Play(Free(0, 3));
  // The countdown took two stars away before a slow solve.
  controller->hud.objStar[1]->set_active(false);
  controller->hud.objStar[2]->set_active(false);
  SolveAfter(40.0f);
  // Switched on by hand so that the check after the next start proves a reset, whatever this solve
  // has shown.
  controller->result.objEffect->set_active(true);
  ASSERT_TRUE(RunUntil([this] { return Shown(*controller->result.btnMenu); }));
  EXPECT_TRUE(Shown(controller->result.resultText->scene_object()));
  EXPECT_TRUE(Shown(*controller->result.starEffects[0]));

  controller->MenuClicked();
  ASSERT_TRUE(BackOnMenu());
  ExpectMenu();

  Play(Free(0, 4));
  EXPECT_FALSE(controller->solved);
  EXPECT_FALSE(Shown(*controller->result.objEffect));
  EXPECT_FALSE(Shown(controller->result.resultText->scene_object()));
  EXPECT_TRUE(Shown(*controller->hud.objResultStars));
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Shown(*controller->hud.objStar[i]));
    EXPECT_FALSE(Shown(*controller->result.starEffects[i]));
  }
  EXPECT_EQ(controller->hud.levelDurationText->text(), "0\u2032 00\u2033");
  EXPECT_EQ(player->LastLevelKey.Value(), "b4");
}

TEST_F(Flow, LevelStartWithoutCoverSwapsAtOnceAndStillUncovers) {
  Start();
  // ShowGame takes the level from this field. StartLevel, which would set it, is left out here.
  controller->currentLevel = &Free(0, 3);
  controller->start_routine(controller->ShowGame(false));
  // No frame has passed yet: without a cover the swap happens inside start_routine, and the first
  // pass of the uncover fade follows in the same call.
  EXPECT_NE(controller->polyImage, nullptr);
  EXPECT_FALSE(Shown(*menuObject));
  EXPECT_TRUE(controller->intro);
  // The uncover fade runs on the overlay without showing it; its first pass took a frame's time.
  EXPECT_NEAR(controller->fadeGroup->alpha, 1.0f - (3 * 0.01f - 2 * 0.001f), 1e-5f);
  EXPECT_FALSE(Shown(Fade()));
  EXPECT_FALSE(Shown(*controller->hud.objResultStars));
  ASSERT_TRUE(RunUntil([this] { return Shown(*controller->hud.objResultStars); }));
  EXPECT_EQ(controller->fadeGroup->alpha, 0.0f);
}

TEST_F(Flow, BackDuringTheUncoverFadeEndsOnTheMenu) {
  Start();
  controller->StartLevel(Free(0, 3));
  // The back button is shown while the overlay is still fading out.
  ASSERT_TRUE(RunUntil([this] {
    return controller->polyImage && Shown(*controller->hud.btnBack) && Shown(Fade()) &&
           controller->fadeGroup->alpha < 0.8f;
  }));
  Back();
  // The newer switch alone drives the overlay: it stays until the menu is back under it.
  ASSERT_TRUE(RunUntil([this] {
    // Checked at every poll: if neither were shown, the player would see the level uncovered again
    // before the menu.
    EXPECT_TRUE(Shown(Fade()) || Shown(*menuObject));
    return Shown(*menuObject);
  }));
  ASSERT_TRUE(BackOnMenu());
  // Extra frames give anything left of the interrupted start a chance to move the overlay or begin
  // its intro.
  for (int i = 0; i < 40; ++i) Frame();
  ExpectMenu();
  EXPECT_EQ(controller->fadeGroup->alpha, 0.0f);
  EXPECT_FALSE(controller->introRoutine.running());
}

TEST_F(Flow, LevelThatFailsToLoadGoesBackToTheMenuAndLeavesNoLevelObject) {
  test::LogCatcher log;
  const auto broken = files.path() / "broken.gltf";
  std::ofstream(broken) << "not a level";
  ServeLevel("free0", 6, broken);
  Start();
  Play(Free(0, 3));
  // A new start while a level is on screen replaces it, even when the new one cannot load.
  controller->StartLevel(Free(0, 6));
  ASSERT_TRUE(BackOnMenu());
  // The list holds plain pointers to the pieces, so entries kept from the replaced level would
  // point at destroyed objects.
  EXPECT_TRUE(controller->polyTriangles.empty());
  EXPECT_TRUE(controller->panels.noInternet->active_self());
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("broken.gltf"), std::string::npos) << log.lines.back();

  controller->HideNoInternet();
  ExpectMenu();
}

TEST_F(Flow, LevelThatCannotBeSplitLeavesNothingToTurnOrSolve) {
  test::LogCatcher log;
  // A hand-made level object whose vertices have no colours.
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  mesh->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  mesh->submeshes = {{0, 1, 2}};
  // This replaces an entry that is already there instead of adding one. The build function holds
  // its own share of the mesh, which keeps it alive until the level is loaded.
  resources->folders["PolyObjects/Free/free0"].at(7) = {
      .name = "colourless", .build = [mesh](engine::SceneObject& root) {
        root.add_component<engine::MeshFilter>(mesh);
        root.add_component<engine::MeshRenderer>(std::vector<std::shared_ptr<engine::Material>>{
            std::make_shared<engine::Material>(engine::Shading::AdditiveColor)});
      }};
  Start();
  // Started without Play, since this level never becomes playable; the frames give the start time
  // to run its course.
  controller->StartLevel(Free(0, 7));
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(controller->polyImage, nullptr);
  EXPECT_EQ(controller->scene_object().child_count(), 0u);
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("colourless"), std::string::npos) << log.lines.back();

  Back();
  ASSERT_TRUE(BackOnMenu());
  ExpectMenu();
}

TEST_F(Flow, MoreStarsFillsEveryPlaceholderWithTheNumber) {
  struct Case {
    const char* text;
    int stars;
    const char* shown;
  };
  const Case cases[] = {{"[X] more stars", 6, "6 more stars"},
                        {"[X] of [X]", 6, "6 of 6"},
                        {"Need [X]", -2, "Need -2"},
                        {"[X][X]", 12, "1212"}};
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    texts["localized_texts/LStrings"] = test_support::StringTableWithMoreStars(c.text);
    // The table is read again here, or the controller would keep showing the text of the previous
    // case.
    game::LocalizationManager::i().init("English");
    controller->HideMoreStars();
    controller->ShowMoreStars(c.stars, {});
    EXPECT_EQ(controller->moreStarsText->text(), c.shown);
    EXPECT_TRUE(Shown(*controller->panels.moreStars));
  }
}

TEST_F(Flow, UnlockButtonRunsTheCallbackEachTimeAndHidesThePanel) {
  Start();
  int calls = 0;
  controller->ShowMoreStars(6, [&calls] { ++calls; });
  controller->UnlockLevelClicked();
  EXPECT_FALSE(Shown(*controller->panels.moreStars));
  controller->UnlockLevelClicked();
  EXPECT_EQ(calls, 2);

  // A later panel replaces the callback; one without a callback only hides.
  controller->ShowMoreStars(3, {});
  controller->UnlockLevelClicked();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(Shown(*controller->panels.moreStars));
}

TEST_F(Flow, StartingAnotherLevelDuringAnIntroLeavesOnlyTheNewIntro) {
  Start();
  controller->StartLevel(Free(0, 3));
  ASSERT_TRUE(RunUntil([this] { return controller->polyImage && controller->intro; }));
  controller->StartLevel(Free(0, 4));
  ASSERT_TRUE(RunUntil([this] { return Playable(); }));
  // Taken only now, since the earlier level's object has been replaced by this point.
  const engine::Transform& level = controller->polyImage->transform();
  const engine::Quat start = level.rotation();
  // No input comes in, so a rotation or scale that changed over these frames would betray the
  // first level's intro still running.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LT(engine::angle_between(level.rotation(), start), 1e-4f);
  EXPECT_NEAR(level.local_scale().x, SquareFullScale(), 1e-4f);
  EXPECT_FALSE(controller->intro);
}
