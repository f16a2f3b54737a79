// The scene assembly's level button and pack header in the menu: every widget the items use is
// there, and a start, a first solve, a locked tap and a teardown go by without a log line.
#include "../engine/TempFolder.hpp"
#include "MenuScene.hpp"

#include <gtest/gtest.h>

#include <filesystem>

using namespace shardsight;
using test::MenuScene;
using test::MenuTest;

namespace {

// The sprites the two templates name.
void WriteSprites(const TempFolder& content) {
  std::filesystem::create_directories(content.path() / "sprites");
  for (const char* sprite : {"button_frame", "play", "lock", "star", "star_empty", "star_locked",
                             "ad", "divider", "pill"}) {
    engine::Image(2, 2).save_png((content.path() / "sprites" / sprite).string() + ".png");
  }
}

}  // namespace

TEST_F(MenuTest, SceneTemplatesCarryEverythingTheItemsUse) {
  TempFolder content;
  WriteSprites(content);
  test::LogCatcher log;
  MenuScene& menu = Build(2, 1, content.path());  // F0 P0 F1
  game::LocalizationManager::i().init("English");
  MenuScene::Store(menu.managers.free(0), {3, 2, 0, 3, 3});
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
  menu.managers.player->SetLevelStatus(menu.FreeLevel(0, 2), 3, true);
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
  TempFolder content;
  WriteSprites(content);
  MenuScene& menu = Build(3, 2, content.path());  // F0 P0 F1 F2 P1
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
