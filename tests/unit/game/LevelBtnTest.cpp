// A level button: what each status shows, the number, the theme tint, the completion and unlock
// animations, and its taps.
#include "MenuScene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shardsight;
using game::LevelBtn;
using test::MenuScene;
using test::MenuTest;

namespace {

// What one frame showed of a button's picture and animator.
struct Seen {
  float time;  // game time since watching began
  bool pressed;
  bool fading;  // every sub-mesh of the picture draws with the button's copy of the fading material
  // Set to -1 whenever `fading` is false, so comparing it with a real alpha such as 0 or 0.5 also
  // proves that the fading material is in place.
  float alpha;  // of "_TintColor" while fading
};

// Every material slot holds this one; a renderer draws its later sub-meshes with its last slot.
bool DrawsAllWith(const engine::MeshRenderer& picture, const engine::Material* material) {
  for (const auto& slot : picture.materials()) {
    if (slot.get() != material) return false;
  }
  // A picture without slots passes the loop untouched, so this turns it into a failure instead of
  // an empty success.
  return !picture.materials().empty();
}

// Runs the frames one by one and samples the button after each, so the first entry is one frame
// time in, not at 0. The button must have a picture for the whole watch, since `polyImage` is read
// every frame.
std::vector<Seen> Watch(MenuScene& menu, const LevelBtn& button, int frames) {
  std::vector<Seen> seen;
  float time = 0.0f;
  for (int i = 0; i < frames; ++i) {
    menu.Frames(1);
    time += MenuScene::frameTime;
    const auto& material = button.polyImage->material();
    // The names are compared because the button fades with its own copy of the material, which has
    // another address than the one in `art`. The slots are then compared by address with that
    // copy, so a picture with just one slot swapped does not count as fading.
    const bool fading = material->name() == menu.art.pictureFade->name() &&
                        DrawsAllWith(*button.polyImage, material.get());
    seen.push_back({time, button.animator->playing() == "Pressed", fading,
                    fading ? material->get_color("_TintColor").a : -1.0f});
  }
  return seen;
}

// Counts the changes from not pressed to pressed, so a press lasting several frames counts once:
// no, yes, yes, no, yes gives 2. A press already running in the first sample counts too, as
// `before` starts false.
int TimesPressed(const std::vector<Seen>& seen) {
  int times = 0;
  bool before = false;
  for (const Seen& s : seen) {
    if (s.pressed && !before) ++times;
    before = s.pressed;
  }
  return times;
}

// Collects the colours of all the parts that follow the theme, so that one matcher can demand the
// same colour of each. The level picture is left out.
std::vector<engine::Color> Tints(const LevelBtn& button) {
  std::vector<engine::Color> tints;
  for (const engine::UiImage* frame : button.buttonFrames) tints.push_back(frame->color);
  tints.push_back(button.imgPlay->color);
  tints.push_back(button.imgLock->color);
  tints.push_back(button.levelNumText->color);
  for (const engine::UiImage* star : button.stars) tints.push_back(star->color);
  return tints;
}

}  // namespace

TEST_F(MenuTest, StatusDecidesPictureIconsAndStars) {
  struct Case {
    int status;
    bool picture;
    bool play;
    bool lock;
  };
  for (const Case c : {Case{-1, false, false, true}, Case{0, false, true, false},
                       Case{2, true, false, false}, Case{3, true, false, false}}) {
    MenuScene& menu = Build(2, 0);  // the second pack is still closed
    // Status -1 is not stored: it is what a level without a result gets while its pack is closed.
    // The others are stored before Start, so the button finds them when it is first drawn.
    if (c.status != -1) MenuScene::Store(menu.FreeLevel(1, 0), c.status);
    menu.Start();
    menu.Reveal("b12");
    const LevelBtn& button = menu.Button("b12");
    ASSERT_EQ(button.levelStatus, c.status);

    EXPECT_EQ(button.polyImage != nullptr, c.picture) << c.status;
    EXPECT_EQ(button.imgPlay->scene_object().active_self(), c.play) << c.status;
    EXPECT_EQ(button.imgLock->scene_object().active_self(), c.lock) << c.status;
    for (int i = 0; i < 3; ++i) {
      // The status doubles as the star count: 2 fills stars 0 and 1 and leaves star 2 an outline,
      // while -1 and 0 fill none.
      EXPECT_EQ(button.stars[i]->sprite, i < c.status ? menu.art.star : menu.art.starOutline)
          << c.status << ", star " << i;
    }
    EXPECT_FALSE(button.adsIconObj->active_self()) << c.status;
    // Status -1 and 0 leave `polyImage` null, so the checks below, which read through it, must be
    // skipped.
    if (!c.picture) continue;

    // The whole level object, half turned to face the viewer, 35 times its own scale.
    const engine::Transform& picture = button.polyImage->transform();
    EXPECT_EQ(button.polyImage->scene_object().parent(), button.levelImageParent);
    EXPECT_TRUE(button.polyImage->scene_object().active_self());
    EXPECT_EQ(picture.local_position(), engine::Vec3(0.0f));
    const engine::Vec3 forward = picture.local_rotation() * engine::Vec3{0, 0, 1};
    const engine::Vec3 right = picture.local_rotation() * engine::Vec3{1, 0, 0};
    // Both axes are needed to pin the turn to the vertical axis: a half turn about x would also
    // send z to -1 but leave x at 1. The tolerance absorbs the rounding of the rotation.
    EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
    EXPECT_NEAR(right.x, -1.0f, 1e-6f);
    EXPECT_EQ(picture.local_scale(), engine::Vec3(test::MenuResources::levelScale * 35.0f));
  }
}

TEST_F(MenuTest, NumberCountsFreeLevelsAcrossPacksAndPremiumLevelsHaveNone) {
  MenuScene& menu = Build(2, 1);  // F0 P0 F1
  menu.Start();
  struct Case {
    const char* key;
    bool shown;
    const char* text;
  };
  // The premium pack lies between the two free ones, yet "b12" follows "b11" with 13 after 12, so
  // premium levels use up no numbers. The empty text of "b0p" is a filler that is not compared.
  for (const Case c : {Case{"b0", true, "1"}, Case{"b11", true, "12"}, Case{"b0p", false, ""},
                       Case{"b12", true, "13"}}) {
    menu.Reveal(c.key);
    const LevelBtn& button = menu.Button(c.key);
    EXPECT_EQ(button.levelNumText->scene_object().active_self(), c.shown) << c.key;
    if (c.shown) {
      EXPECT_EQ(button.levelNumText->text(), c.text) << c.key;
    }
  }
}

TEST_F(MenuTest, FirstSolveFadesThePictureInOnReturnToTheMenu) {
  MenuScene& menu = Build(1, 0);
  menu.Start();
  const LevelBtn& button = menu.Button("b0");
  // An unsolved level has no picture, so the one found after the return must come from the solve.
  ASSERT_EQ(button.polyImage, nullptr);

  menu.HideMenu();  // the level is played
  menu.player->SetLevelStatus(menu.FreeLevel(0, 0), 3, true);
  menu.Frames(2);
  EXPECT_EQ(button.polyImage, nullptr);  // nothing happens while the menu is hidden
  menu.ShowMenu();

  ASSERT_NE(button.polyImage, nullptr);
  EXPECT_TRUE(button.polyImage->scene_object().active_self());
  const std::shared_ptr<engine::Material> fading = button.polyImage->material();
  EXPECT_TRUE(DrawsAllWith(*button.polyImage, fading.get()));  // the whole picture is hidden
  EXPECT_EQ(fading->shading(), engine::Shading::Tint);
  EXPECT_NE(fading, menu.art.pictureFade);  // its own copy: other buttons fade apart
  EXPECT_EQ(fading->get_color("_TintColor"), (engine::Color{0.5f, 0.5f, 0.5f, 0.0f}));
  for (const engine::UiImage* star : button.stars) EXPECT_EQ(star->sprite, menu.art.star);

  // The watch has to outlast both waits and the ramp, 0.3 + 0.2 + 2 = 2.5 s, with frames to spare,
  // because the indexing below relies on it.
  const std::vector<Seen> seen = Watch(menu, button, 40);
  // "Pressed" first plays on the first frame that reaches 0.3 s.
  std::size_t pressed = 0;
  while (pressed < seen.size() && !seen[pressed].pressed) ++pressed;
  // Without a press the search stops at the end of the list, and the lines below would read past
  // it.
  ASSERT_LT(pressed, seen.size());
  EXPECT_GE(seen[pressed].time, 0.3f);
  EXPECT_LT(seen[pressed].time - MenuScene::frameTime, 0.3f);
  EXPECT_EQ(TimesPressed(seen), 1);
  for (std::size_t i = 0; i <= pressed; ++i) EXPECT_EQ(seen[i].alpha, 0.0f) << seen[i].time;

  // From the first frame 0.2 s later the alpha climbs by a quarter of each frame's time until it
  // is 0.5 after 2 s, and on the next frame the default material is back.
  std::size_t rampStart = pressed + 1;
  while (seen[rampStart].time - seen[pressed].time < 0.2f) ++rampStart;
  // The ramp is counted in whole frames. Its first frame already adds its share, hence k + 1
  // below, and the full 2 s times 0.25 gives the final 0.5.
  const int rampFrames = static_cast<int>(2.0f / MenuScene::frameTime);
  for (int k = 0; k < rampFrames; ++k) {
    const Seen& s = seen[rampStart + k];
    // Stops at the first frame that lost the fading material, where the alpha would be -1 and the
    // later comparisons would only repeat the failure.
    ASSERT_TRUE(s.fading) << s.time;
    EXPECT_FLOAT_EQ(s.alpha, static_cast<float>(k + 1) * MenuScene::frameTime * 0.25f) << s.time;
  }
  // Compared exactly, unlike the steps before it: the ramp must end on 0.5 itself and not merely
  // close to it.
  EXPECT_EQ(seen[rampStart + rampFrames - 1].alpha, 0.5f);
  for (std::size_t i = rampStart + rampFrames; i < seen.size(); ++i) {
    EXPECT_FALSE(seen[i].fading) << seen[i].time;
  }
  EXPECT_TRUE(DrawsAllWith(*button.polyImage, menu.art.picture.get()));
}

TEST_F(MenuTest, LeavingTheBandMidwayEndsTheFadeForGood) {
  MenuScene& menu = Build(1, 0);
  menu.Start();
  const LevelBtn& button = menu.Button("b0");
  menu.HideMenu();
  menu.player->SetLevelStatus(menu.FreeLevel(0, 0), 3, true);
  menu.ShowMenu();
  // Ten frames must land inside the ramp, after the 0.5 s of waiting and before it ends at 2.5 s.
  // The assertion below guards this, since leaving before or after the fade would prove nothing.
  const std::vector<Seen> before = Watch(menu, button, 10);
  ASSERT_TRUE(before.back().fading && before.back().alpha > 0.0f && before.back().alpha < 0.5f);

  menu.ShowOffset(900);
  ASSERT_FALSE(menu.Shown("b0"));
  menu.Frames(5);
  menu.ShowOffset(0);
  ASSERT_TRUE(menu.Shown("b0"));

  // Checked before more frames run, so the normal material must already be back when the button
  // comes into view again, not some frames later.
  EXPECT_TRUE(DrawsAllWith(*button.polyImage, menu.art.picture.get()));
  // As long as the watch in the first-solve test, so an animation that resumed or started over
  // would show its press and its fade here.
  const std::vector<Seen> after = Watch(menu, button, 40);
  EXPECT_EQ(TimesPressed(after), 0);
  for (const Seen& s : after) EXPECT_FALSE(s.fading) << s.time;
  EXPECT_TRUE(button.polyImage->scene_object().active_self());
}

TEST_F(MenuTest, OtherStatusChangesOnlyRedraw) {
  struct Case {
    const char* what;
    int pack;
    int from;
    int to;
    bool picture;
    int filled;
  };
  // Neither case goes from 0 to a solved status, which is the change that animates. From 1 to 3
  // the picture is already there, and from -1 to 0 there is still none to show.
  for (const Case c :
       {Case{"a better result", 0, 1, 3, true, 3}, Case{"its pack opening", 1, -1, 0, false, 0}}) {
    MenuScene& menu = Build(2, 0);  // the second pack is still closed
    const game::LevelData& level = menu.FreeLevel(c.pack, 0);
    if (c.from != -1) MenuScene::Store(level, c.from);
    menu.Start();
    // The key is derived from the level because the two cases lie in different packs.
    const std::string key = game::MenuScrollView::GetLevelKey(level);
    menu.Reveal(key);
    const LevelBtn& button = menu.Button(key);
    ASSERT_EQ(button.levelStatus, c.from) << c.what;

    menu.HideMenu();
    menu.player->SetLevelStatus(level, c.to, true);
    menu.ShowMenu();
    EXPECT_EQ(button.levelStatus, c.to) << c.what;
    EXPECT_EQ(button.polyImage != nullptr, c.picture) << c.what;
    EXPECT_FALSE(button.imgLock->scene_object().active_self()) << c.what;
    EXPECT_EQ(button.imgPlay->scene_object().active_self(), c.to == 0) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(button.stars[i]->sprite, i < c.filled ? menu.art.star : menu.art.starOutline)
          << c.what << ", star " << i;
    }
    // Watch reads through the picture, so the case without one ends here.
    if (!c.picture) continue;
    const std::vector<Seen> seen = Watch(menu, button, 30);
    EXPECT_EQ(TimesPressed(seen), 0) << c.what;
    for (const Seen& s : seen) EXPECT_FALSE(s.fading) << c.what << " at " << s.time;
  }
}

TEST_F(MenuTest, ShownButtonRedrawsAsSoonAsItsStatusChanges) {
  MenuScene& menu = Build(1, 0);
  menu.Start();
  const LevelBtn& button = menu.Button("b1");
  // The menu is in view this time, and the checks follow without a frame in between, so the button
  // has to redraw within this call.
  menu.player->SetLevelStatus(menu.FreeLevel(0, 1), 2, true);
  EXPECT_EQ(button.levelStatus, 2);
  ASSERT_NE(button.polyImage, nullptr);
  // This is the shading of the fading copy, so a first solve starts the fade here as well, without
  // the menu being hidden and shown.
  EXPECT_EQ(button.polyImage->material()->shading(), engine::Shading::Tint);
  EXPECT_EQ(button.stars[1]->sprite, menu.art.star);
  EXPECT_EQ(button.stars[2]->sprite, menu.art.starOutline);
  // A button outside the band is not listening and stays as it was drawn.
  menu.ShowOffset(900);
  menu.player->SetLevelStatus(menu.FreeLevel(0, 1), 3, true);
  // The button's `levelStatus` is the status it last drew, which can lag behind the player's while
  // the button is out of the band.
  EXPECT_EQ(button.levelStatus, 2);
}

TEST_F(MenuTest, CompletingAPackTintsItsButtonsGoldOnReturn) {
  MenuScene& menu = Build(1, 1);  // F0 P0
  // Eleven solved levels and a last one at 0 leave the pack one solve short of complete.
  MenuScene::Store(menu.FreePack(0), {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0});
  menu.Start();
  menu.ShowOffset(804);  // F0's first and last rows and P0's first row in the band
  const game::Theme& theme = menu.themes->CurrentTheme();
  // "b0" shows that the whole pack changes and not only the level just solved, "b11" is that
  // level, and "b0p" belongs to another pack that must keep its colour.
  const std::vector<std::string> keys = {"b0", "b11", "b0p"};
  for (const std::string& key : keys) {
    ASSERT_TRUE(menu.Shown(key)) << key;
    EXPECT_THAT(Tints(menu.Button(key)), ::testing::Each(theme.foregroundColor)) << key;
  }

  menu.HideMenu();
  menu.player->SetLevelStatus(menu.FreeLevel(0, 11), 3, true);
  menu.ShowMenu();
  EXPECT_THAT(Tints(menu.Button("b0")), ::testing::Each(theme.goldColor));
  EXPECT_THAT(Tints(menu.Button("b11")), ::testing::Each(theme.goldColor));
  EXPECT_THAT(Tints(menu.Button("b0p")), ::testing::Each(theme.foregroundColor));
}

TEST_F(MenuTest, ThemeChangeRepaintsTheButtonsInView) {
  MenuScene& menu = Build(1, 0);
  menu.Start();
  const game::Theme& before = menu.themes->CurrentTheme();
  menu.themes->NextTheme();
  const game::Theme& after = menu.themes->CurrentTheme();
  // Both names are references, so this also makes sure that `before` still shows the old theme
  // after the switch. With equal colours the check below would pass without any repainting.
  ASSERT_NE(before.foregroundColor, after.foregroundColor);
  EXPECT_THAT(Tints(menu.Button("b0")), ::testing::Each(after.foregroundColor));
}

TEST_F(MenuTest, LockedLevelAsksForTheStarsItsPackStillMisses) {
  MenuScene& menu = Build(2, 0);
  // 12 stars count towards the second pack, which needs 18.
  MenuScene::Store(menu.FreePack(0), {3, 3, 3, 3});
  // Fixes the language, since the panel text is compared word for word below. The number in it is
  // 18 needed minus 4 times 3 earned, which is 6.
  game::LocalizationManager::i().init("English");
  menu.Start();
  menu.Reveal("b13");
  LevelBtn& button = menu.Button("b13");
  ASSERT_EQ(button.levelStatus, -1);
  ASSERT_EQ(game::PlayerManager::GetTargetStars(menu.FreePack(1)), 18);

  button.Clicked();
  EXPECT_TRUE(menu.moreStarsPanel->active_self());
  EXPECT_EQ(menu.moreStarsText->text(), "6 more stars");
  ASSERT_TRUE(menu.controller->handleUnlockClicked);
  menu.controller->handleUnlockClicked();  // does nothing
  // Neither the tap on the locked button nor the panel's unlock callback may start the level.
  EXPECT_EQ(menu.controller->currentLevel, nullptr);
  EXPECT_EQ(menu.player->LastLevelKey.Value(), "");
}

TEST_F(MenuTest, OpenLevelTapStartsItWithThePictureInItsNormalLook) {
  MenuScene& menu = Build(1, 0);
  MenuScene::Store(menu.FreeLevel(0, 3), 2);
  menu.Start();
  LevelBtn& button = menu.Button("b3");
  // Puts the picture into the fading look by hand, without playing an animation, so that the tap
  // alone has to bring back the normal material in every slot.
  button.polyImage->set_material(menu.art.pictureFade->clone());

  button.Clicked();
  EXPECT_TRUE(DrawsAllWith(*button.polyImage, menu.art.picture.get()));
  // Compared by address: the controller points at the catalogue's own level, not at a copy of it.
  EXPECT_EQ(menu.controller->currentLevel, &menu.FreeLevel(0, 3));
  EXPECT_EQ(menu.player->LastLevelKey.Value(), "b3");
  EXPECT_FALSE(menu.moreStarsPanel->active_self());
}

TEST_F(MenuTest, ATapWhileThePictureFadesInEndsTheFadeInItsNormalLook) {
  MenuScene& menu = Build(1, 0);
  menu.Start();
  LevelBtn& button = menu.Button("b0");
  menu.HideMenu();
  menu.player->SetLevelStatus(menu.FreeLevel(0, 0), 3, true);
  menu.ShowMenu();
  // Eight frames must end inside the ramp, so that the tap interrupts a fade that is really under
  // way.
  const std::vector<Seen> before = Watch(menu, button, 8);
  ASSERT_TRUE(before.back().fading && before.back().alpha > 0.0f && before.back().alpha < 0.5f);

  // The game screen takes 0.7 s to cover the menu before it hides it; the button lives on.
  std::vector<std::string> logged;
  // The sink writes into the local `logged`, so the previous sink must return before this test
  // ends. No ASSERT may stand in between, because its early return would leave the sink pointing
  // at a dead vector.
  const engine::LogSink previous = engine::set_log_sink(
      [&](engine::LogLevel, const std::string& line) { logged.push_back(line); });
  button.Clicked();
  // A fade step still running after the tap would have to show in these frames, either as the
  // fading look or as a logged line.
  const std::vector<Seen> after = Watch(menu, button, 5);
  engine::set_log_sink(previous);

  EXPECT_THAT(logged, ::testing::IsEmpty());
  for (const Seen& s : after) EXPECT_FALSE(s.fading) << s.time;
  EXPECT_TRUE(DrawsAllWith(*button.polyImage, menu.art.picture.get()));
  EXPECT_EQ(menu.controller->currentLevel, &menu.FreeLevel(0, 0));
}

TEST_F(MenuTest, UnlockAnimationOpensTheLevelAfterHalfASecond) {
  MenuScene& menu = Build(2, 0);
  menu.Start();
  menu.Reveal("b12");
  LevelBtn& button = menu.Button("b12");
  button.UnlockAnimated();

  float time = 0.0f;
  // -1 means not seen yet, and the tests for a negative value keep just the first time. An event
  // that never comes leaves -1, which fails the lower bounds below.
  float pressedAt = -1.0f;
  float openedAt = -1.0f;
  for (int i = 0; i < 10; ++i) {
    menu.Frames(1);
    time += MenuScene::frameTime;
    if (pressedAt < 0 && button.animator->playing() == "Pressed") pressedAt = time;
    if (openedAt < 0 && button.levelStatus == 0) openedAt = time;
  }
  EXPECT_GE(pressedAt, 0.3f);
  EXPECT_LT(pressedAt - MenuScene::frameTime, 0.3f);
  // The second wait counts from the frame that showed the press, not from 0.3 s. Each wait ends on
  // a whole frame, so the level opens between 0.5 s and less than two frames later.
  EXPECT_GE(openedAt - pressedAt, 0.2f);
  EXPECT_LT(openedAt - pressedAt - MenuScene::frameTime, 0.2f);
  // The unlock has to reach the player's stored progress and not just the button's own status.
  EXPECT_EQ(menu.player->GetLevelStatus(menu.FreeLevel(1, 0)), 0);
  EXPECT_FALSE(button.imgLock->scene_object().active_self());
  EXPECT_TRUE(button.imgPlay->scene_object().active_self());
  EXPECT_EQ(button.polyImage, nullptr);
}
