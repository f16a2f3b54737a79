// The game screen's side panels: more stars, cross-promotion (with its analytics, its remembered
// install and the offer on the menu), settings, no internet and quit.
#include "../engine/TempFolder.hpp"
#include "LookScene.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/desktop/SqlitePreferenceStorage.hpp"
#include "engine/ui/Text.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/core/GameController.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace shardsight;
using game::GameController;
using game::Panel;
using test::LookScene;
using ::testing::ElementsAre;

namespace {

const std::string kCrossPromoPage = "https://shardsight.example/promoted";

// Each test builds its own LookScene after filling in the content and preferences it needs, then
// acts through the scene's GameController. What reaches the platform is read back from the
// fixture's records, such as openedUrls, analyticsEvents and log.
class DialogsTest : public test::LookTest {
 protected:
  // The content names the promoted game's page.
  void ServePromotedPage() {
    // The raw strings stop just inside the JSON quotes so that the page lands between them, giving
    // {"rate": "", "crossPromo": "<page>"}. Every test using this helper calls it before it builds
    // its LookScene.
    texts["store"] = R"({"rate": "", "crossPromo": ")" + kCrossPromoPage + R"("})";
  }

  // Hides the menu as a level does, then shows it again as the return to the menu does.
  static void BackToTheMenu(LookScene& look) {
    look.menu->set_active(false);
    // The offer appears on this step, not on the hiding before it; the test that completes every
    // free pack checks both sides of it.
    look.menu->set_active(true);
  }
};

}  // namespace

TEST_F(DialogsTest, MoreStarsWritesTheNumberIntoEveryPlaceholder) {
  struct Case {
    const char* text;
    int starsNeeded;
    const char* shown;
  };
  // Every occurrence is replaced, adjacent ones too: "[X][X]" with 12 reads "1212". A negative
  // count is written with its sign, and a text without a placeholder comes out unchanged.
  const Case cases[] = {
      {"[X] more stars", 6, "6 more stars"},
      {"Win [X] stars, [X] in all", 6, "Win 6 stars, 6 in all"},
      {"[X][X]", 12, "1212"},
      {"Still [X] to go", -3, "Still -3 to go"},
      {"No number here", 4, "No number here"},
      // The table writes a line break as a backslash and n, as every label reads it.
      {"Collect [X] more\\nto open this pack", 15, "Collect 15 more\nto open this pack"},
  };
  LookScene look;
  look.Frame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UseMoreStarsText(c.text);
    // One scene serves every row, so the panel is closed first; otherwise the last check could
    // pass on a panel left open by the row before.
    look.controller->HideMoreStars();
    look.controller->ShowMoreStars(c.starsNeeded, nullptr);
    EXPECT_EQ(look.controller->moreStarsText->text(), c.shown);
    EXPECT_TRUE(look.controller->panels.moreStars->active_self());
  }
}

TEST_F(DialogsTest, UnlockRunsTheLastCallbackEachTimeAndHidesThePanel) {
  LookScene look;
  look.Frame();
  std::vector<std::string> calls;
  GameController& c = *look.controller;
  c.ShowMoreStars(2, [&calls] { calls.push_back("first"); });
  // Showing the panel again while it is open replaces the callback; the two are not queued.
  c.ShowMoreStars(5, [&calls] { calls.push_back("second"); });
  c.UnlockLevelClicked();
  EXPECT_FALSE(c.panels.moreStars->active_self());
  // The first click hid the panel but did not drop the callback, so a second click runs it again.
  c.UnlockLevelClicked();
  EXPECT_THAT(calls, ElementsAre("second", "second"));
}

TEST_F(DialogsTest, UnlockWithoutACallbackOnlyHidesThePanel) {
  LookScene look;
  look.Frame();
  look.controller->ShowMoreStars(3, nullptr);
  look.controller->UnlockLevelClicked();
  EXPECT_FALSE(look.controller->panels.moreStars->active_self());
  // A missing callback is an ordinary case, so nothing may be logged for it.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(DialogsTest, EachPanelShowsAndHidesThroughItsOwnPair) {
  using Operation = void (GameController::*)();
  struct Pair {
    const char* panel;
    Operation show;
    Operation hide;
    game::Panel object;
  };
  // Each row holds pointers to member functions, so one loop can drive all four panels. The more
  // stars panel is left out because showing it takes arguments.
  const Pair pairs[] = {
      {"settings", &GameController::ShowSettings, &GameController::HideSettings, Panel::Settings},
      {"no internet", &GameController::ShowNoInternet, &GameController::HideNoInternet,
       Panel::NoInternet},
      {"quit", &GameController::ShowQuit, &GameController::HideQuit, Panel::Quit},
      {"cross-promotion", &GameController::ShowCrossPromo, &GameController::HideCrossPromo,
       Panel::CrossPromo},
  };
  LookScene look;
  look.Frame();
  GameController& c = *look.controller;
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(pair.panel);
    (c.*pair.show)();
    (c.*pair.show)();
    // The panel was shown twice just above: a second show must leave it open rather than toggle
    // it, and the single hide below must still close it.
    EXPECT_TRUE(c.panels[pair.object].active_self());
    for (const Pair& other : pairs) {
      // Rows are told apart by address, so the panel just opened is skipped and the other three
      // must be closed.
      if (&other != &pair) {
        EXPECT_FALSE(c.panels[other.object].active_self()) << other.panel;
      }
    }
    (c.*pair.hide)();
    EXPECT_FALSE(c.panels[pair.object].active_self());
  }
}

TEST_F(DialogsTest, QuitAsksThePlatformToEndTheRun) {
  LookScene look;
  look.Frame();
  look.controller->Quit();
  // Quitting only leaves a request with the services, so the test can go on and read it.
  EXPECT_TRUE(engine::services().quit_requested());
}

TEST_F(DialogsTest, CrossPromoReportsWithTheThemeHidesAndOpensThePromotedGame) {
  // The theme is stored as text, yet the analytics events below must carry it as the number 2.
  engine::preferences().set_string("themeIndex", "2");
  ServePromotedPage();
  LookScene look;
  look.Frame();
  GameController& c = *look.controller;

  c.ShowCrossPromo();
  c.DismissCrossPromo();
  EXPECT_FALSE(c.panels.crossPromo->active_self());
  // Dismissing must not count as an install, nor open the page.
  EXPECT_FALSE(look.player().CrossPromoInstallClicked.Value());
  EXPECT_TRUE(openedUrls.empty());

  // What the platform sees when the link reaches it.
  bool panelShownThen = true;
  // Both flags start at the opposite of what is expected, so the checks below also fail if the
  // hook never runs.
  bool installRememberedThen = false;
  whenUrlOpened = [&] {
    panelShownThen = c.panels.crossPromo->active_self();
    installRememberedThen = look.player().CrossPromoInstallClicked.Value();
  };
  c.ShowCrossPromo();
  // The order matters: the panel is hidden and the install remembered before the link goes to the
  // platform.
  c.OpenCrossPromoLink();
  EXPECT_THAT(openedUrls, ElementsAre(kCrossPromoPage));
  EXPECT_EQ(engine::services().last_opened_url(), kCrossPromoPage);
  EXPECT_FALSE(panelShownThen);
  EXPECT_TRUE(installRememberedThen);
  EXPECT_FALSE(engine::preferences().has_key("lastCrossPromoDate_Quartzel"));

  // The match is exact and in order, so showing the panel must send no event of its own.
  EXPECT_THAT(analyticsEvents,
              ElementsAre(R"({"name":"CrossPromo","params":{"action":"dismissed","theme":2}})",
                          R"({"name":"CrossPromo","params":{"action":"clicked","theme":2}})"));
}

TEST_F(DialogsTest, TheInstallLinkUsedOnceStaysRememberedAcrossRestarts) {
  // Declared first and so destroyed last, after both runs have let go of the save file inside it.
  TempFolder folder;
  // Each run opens the save file afresh.
  const auto run_on_the_file = [&] {
    engine::Platform platform = LookPlatform();
    platform.storage = std::make_unique<engine::SqlitePreferenceStorage>(folder.path());
    return platform;
  };
  {
    // The inner block ends the first run, scene before platform, so the second cannot read values
    // still held in memory.
    const engine::InstalledPlatform run(run_on_the_file());
    LookScene look;
    look.Frame();
    EXPECT_FALSE(look.player().CrossPromoInstallClicked.Value());
    look.controller->ShowCrossPromo();
    look.controller->OpenCrossPromoLink();
  }
  // The run ends without another save; the next one reads the file afresh.
  const engine::InstalledPlatform next_run(run_on_the_file());
  LookScene next;
  next.Frame();
  EXPECT_TRUE(next.player().CrossPromoInstallClicked.Value());
  // The flag is saved as the text "True" under this key; changing either would lose installs
  // already remembered in players' saves.
  EXPECT_EQ(engine::preferences().get_string("crossPromosInstallClicked_Quartzel"), "True");
}

TEST_F(DialogsTest, TheMenuOffersCrossPromotionOnlyWhenAskedAndOnceARun) {
  ServePromotedPage();
  LookScene look;
  look.Frame();
  GameController& c = *look.controller;
  BackToTheMenu(look);
  EXPECT_FALSE(c.panels.crossPromo->active_self()) << "nothing asked for it yet";

  look.player().ShowCrossPromoOnNextMenu(true);
  EXPECT_FALSE(c.panels.crossPromo->active_self()) << "the request waits for the menu";
  BackToTheMenu(look);
  EXPECT_TRUE(c.panels.crossPromo->active_self());

  c.DismissCrossPromo();
  BackToTheMenu(look);
  // No new request is made, so neither return may bring the panel back.
  BackToTheMenu(look);
  EXPECT_FALSE(c.panels.crossPromo->active_self()) << "once a run";
}

TEST_F(DialogsTest, CompletingEveryFreePackBringsTheOfferOnTheNextMenu) {
  ServePromotedPage();
  LookScene look;
  look.Frame();
  // The menu stays hidden while the levels are completed, so the request can be seen waiting
  // before the menu returns.
  look.menu->set_active(false);
  for (const auto& pack : look.levels().freePacks) {
    for (const game::LevelData& level : pack->levels) look.player().SetLevelStatus(level, 3, true);
  }
  // Without an argument this reads the request; with one, as in the tests around it, it sets it.
  ASSERT_TRUE(look.player().ShowCrossPromoOnNextMenu());
  EXPECT_FALSE(look.controller->panels.crossPromo->active_self());
  look.menu->set_active(true);
  EXPECT_TRUE(look.controller->panels.crossPromo->active_self());
}

TEST_F(DialogsTest, AGameWithNoPageToInstallItFromIsNeverOffered) {
  for (const char* store : {"", R"({"rate": "", "crossPromo": ""})"}) {
    SCOPED_TRACE(store);
    if (*store) {
      texts["store"] = store;
    } else {
      // This row removes the store text altogether, while the other keeps it but names no page.
      texts.erase("store");
    }
    LookScene look;
    look.Frame();
    // The offer is asked for outright, so only the missing page can hold it back.
    look.player().ShowCrossPromoOnNextMenu(true);
    BackToTheMenu(look);
    EXPECT_FALSE(look.controller->panels.crossPromo->active_self());
    // Calling the link directly, past the panel, must open nothing either.
    look.controller->OpenCrossPromoLink();
    EXPECT_TRUE(openedUrls.empty());
  }
}
