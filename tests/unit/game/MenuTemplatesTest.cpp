// The scene assembly's level button and pack header in the menu: every widget the items use is
// there, and a start, a first solve, a locked tap and a teardown go by without a log line.
#include "MenuScene.hpp"

#include <gtest/gtest.h>

using namespace shardsight;
using test::MenuScene;
using test::MenuTest;

TEST_F(MenuTest, SceneTemplatesCarryEverythingTheItemsUse) {
  test::LogCatcher log;
  MenuScene& menu = Build(2, 1, MenuScene::Items::Scene);  // F0 P0 F1
  game::LocalizationManager::i().init("English");
  MenuScene::Store(menu.FreePack(0), {3, 2, 0, 3, 3});
  menu.Start();
  menu.Frames(1);

  const game::LevelBtn& solved = menu.Button("b1");
  ASSERT_NE(solved.polyImage, nullptr);
  EXPECT_EQ(solved.stars[0]->sprite, solved.starSprite);
  EXPECT_EQ(solved.stars[2]->sprite, solved.starSpriteOutline);
  EXPECT_NE(solved.starSprite, solved.starSpriteOutline);
  EXPECT_EQ(solved.levelNumText->text(), "2");

  // A first solve fades in and ends on the template's normal material.
  game::LevelBtn& fresh = menu.Button("b2");
  menu.HideMenu();
  menu.player->SetLevelStatus(menu.FreeLevel(0, 2), 3, true);
  menu.ShowMenu();
  ASSERT_NE(fresh.polyImage, nullptr);
  EXPECT_EQ(fresh.polyImage->material()->shading(), engine::Shading::Tint);
  menu.Frames(30);
  EXPECT_EQ(fresh.polyImage->material(), fresh.defaultObjectMaterial);

  menu.Reveal("s1");
  const game::Separator& header = menu.Header("s1");
  menu.Frames(1);  // the premium label localises itself on its first frame
  EXPECT_EQ(header.starsText->text(), "14/18");
  EXPECT_TRUE(header.starLockedImage->scene_object().active_self());
  EXPECT_FALSE(header.premiumText->scene_object().active_self());

  menu.Reveal("b12");
  menu.Button("b12").Clicked();
  EXPECT_EQ(menu.moreStarsText->text(), "4 more stars");

  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  scene.reset();
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(MenuTest, SceneTemplatesPremiumHeaderShowsTheLocalisedLabel) {
  MenuScene& menu = Build(3, 2, MenuScene::Items::Scene);  // F0 P0 F1 F2 P1
  game::LocalizationManager::i().init("English");
  menu.Start();
  menu.Reveal("s1p");
  menu.Frames(1);
  const game::Separator& header = menu.Header("s1p");
  EXPECT_TRUE(header.premiumText->scene_object().active_self());
  EXPECT_EQ(header.premiumText->text(), "PREMIUM");
  EXPECT_FALSE(header.starsText->scene_object().active_self());
  EXPECT_FALSE(header.starLockedImage->scene_object().active_self());
  EXPECT_FALSE(header.starUnlockedImage->scene_object().active_self());
}
