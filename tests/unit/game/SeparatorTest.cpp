// A pack's header: stars counted towards a free pack, its target while closed, the premium label.
#include "MenuScene.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shardsight;
using game::Separator;
using test::MenuScene;
using test::MenuTest;

namespace {

// What a header shows, in one line: each visible widget, with its text.
std::string Shows(const Separator& header) {
  // Widgets are listed in a fixed order: label, locked star, open star, count. active_self() asks
  // for a widget's own flag only, so the line can still be read while the menu around the header
  // is hidden.
  std::vector<std::string> shown;
  if (header.premiumText->scene_object().active_self()) {
    shown.push_back("label \"" + header.premiumText->text() + "\"");
  }
  // The two stars are checked separately, so a header showing both by mistake would list both.
  if (header.starLockedImage->scene_object().active_self()) shown.push_back("locked star");
  if (header.starUnlockedImage->scene_object().active_self()) shown.push_back("open star");
  if (header.starsText->scene_object().active_self()) {
    shown.push_back("count \"" + header.starsText->text() + "\"");
  }
  std::string line;
  for (const std::string& widget : shown) line += (line.empty() ? "" : ", ") + widget;
  return line;
}

}  // namespace

TEST_F(MenuTest, FreePackHeaderShowsStarsBeforeItAndTheTargetWhileClosed) {
  struct Case {
    // Statuses stored from the pack's first level onwards; levels past the end of the list get
    // none.
    std::vector<int> firstFree;
    std::vector<int> firstPremium;
    const char* shows;
  };
  // The second free pack (s1) needs 18 stars; premium stars before it count too.
  const Case cases[] = {{{3, 3, 3}, {3, 2}, "locked star, count \"14/18\""},
                        {{3, 3, 3, 3, 3, 3, 2}, {3}, "open star, count \"23\""},
                        {{}, {}, "locked star, count \"0/18\""}};
  // First case: 9 free + 5 premium = 14, below 18. Second: 6 * 3 + 2 = 20 free + 3 premium = 23,
  // so the pack is open and the target is dropped from the text.
  for (const Case& c : cases) {
    MenuScene& menu = Build(2, 1);  // F0 P0 F1
    // Stored before Start(), so that the stars are there when the menu first counts them.
    MenuScene::Store(menu.FreePack(0), c.firstFree);
    MenuScene::Store(menu.PremiumPack(0), c.firstPremium);
    menu.Start();
    menu.Reveal("s1");
    EXPECT_EQ(Shows(menu.Header("s1")), c.shows);
  }
}

TEST_F(MenuTest, PremiumPackHeaderShowsOnlyItsLabel) {
  MenuScene& menu = Build(3, 2);  // F0 P0 F1 F2 P1
  MenuScene::Store(menu.FreePack(0), {3, 3, 3, 3, 3, 3, 3});
  // Pack numbers start at 0, so "s1p" is P1, the pack that gets these stars. Its own 6 stars must
  // not appear in its header.
  MenuScene::Store(menu.PremiumPack(1), {3, 2, 1});
  menu.Start();
  menu.Reveal("s1p");
  EXPECT_EQ(Shows(menu.Header("s1p")), "label \"PREMIUM\"");
  menu.player->SetLevelStatus(menu.PremiumLevel(0, 0), 3, true);
  EXPECT_EQ(Shows(menu.Header("s1p")), "label \"PREMIUM\"");
}

TEST_F(MenuTest, HeaderRedrawsAtOnceWhileShownAndOnReturnWhenNot) {
  MenuScene& menu = Build(2, 1);
  // 4 * 3 + 2 = 14 stars to begin with. The writes below add 2, then 3, then 3 more, for 16, 19
  // and 22.
  MenuScene::Store(menu.FreePack(0), {3, 3, 3, 3, 2});
  menu.Start();
  menu.Reveal("s1");
  const Separator& header = menu.Header("s1");
  ASSERT_EQ(Shows(header), "locked star, count \"14/18\"");

  game::PlayerManager& player = *menu.player;
  player.SetLevelStatus(menu.FreeLevel(0, 5), 2, true);
  // No frame runs after the write, so a visible header redraws within SetLevelStatus.
  EXPECT_EQ(Shows(header), "locked star, count \"16/18\"");

  menu.HideMenu();
  player.SetLevelStatus(menu.FreeLevel(0, 6), 3, true);  // 19: the pack opens
  EXPECT_EQ(Shows(header), "locked star, count \"16/18\"");
  menu.ShowMenu();
  EXPECT_EQ(Shows(header), "open star, count \"19\"");

  player.SetLevelStatus(menu.PremiumLevel(0, 0), 3, true);  // the count keeps growing
  EXPECT_EQ(Shows(header), "open star, count \"22\"");
}

TEST_F(MenuTest, HeaderStartsHiddenUntilTheBandReachesIt) {
  MenuScene& menu = Build(2, 1);
  menu.Start();
  // Creates the item without moving the band to it, so the header exists and has its place but is
  // not shown until Reveal().
  menu.menu->InstantiateMenuItem("s1");
  const Separator& header = menu.Header("s1");
  // Compares addresses: the header points at the scene's own pack, not at a copy.
  EXPECT_EQ(header.pack, &menu.FreePack(1));
  EXPECT_FALSE(header.scene_object().active_self());
  EXPECT_EQ(menu.menu->menuItems.at("s1")->local_position(), (engine::Vec3{0, -3190, 0}));
  menu.Reveal("s1");
  EXPECT_TRUE(header.scene_object().active_self());
}
