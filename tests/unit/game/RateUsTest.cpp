// The rating panel: choosing stars, the page the content names for four and five, the thank-you
// for fewer (and for any rating while the content names no page), and the "Rate Us" report
// whenever it closes.
#include "LookScene.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/dialogs/RateUs.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace shardsight;
using game::RateUs;
using test::LookScene;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

const std::string kRatePage = "https://shardsight.example/rate";

// Fixture with a hand-built rating panel in a small scene. The `store` resource, the opened pages,
// the analytics events and the log are all in memory, where the tests can set or read them.
class RateUsTest : public test::LookTest {
 protected:
  void SetUp() override {
    LookTest::SetUp();
    // Served before the scene is made, so the default for the tests is a content that names a
    // page. The raw string is closed around the address to insert it.
    ServeStore(R"({"rate": ")" + kRatePage + R"(", "crossPromo": ""})");
    look = std::make_unique<LookScene>();
    look->Frame();
    BuildPanel();
  }
  void TearDown() override {
    // The scene goes first, while the base fixture is still whole. `panel`, `rate` and
    // `starImages` point into it and must not be used after this.
    look.reset();
    LookTest::TearDown();
  }

  // Laid out as the scene does: hidden until opened, the rate button and the thanks hidden.
  void BuildPanel() {
    engine::Scene& s = look->scene();
    panel = &s.create_object("RateUs");
    // Hidden before RateUs is added, so that the panel first opens when a test activates it, with
    // its stars and buttons already wired.
    panel->set_active(false);
    rate = &panel->add_component<RateUs>();
    rate->imgStar = {chosen, notChosen};
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject& star = s.create_object("Star " + std::to_string(i), panel);
      // Pushed in the same order as `btnStar`, so position i in the string from Stars is the star
      // of button i.
      starImages.push_back(&star.add_component<engine::UiImage>());
      rate->btnStar[static_cast<std::size_t>(i)] = &star.add_component<engine::Button>();
    }
    rate->btnRate = &s.create_object("Rate", panel);
    rate->btnRate->set_active(false);
    rate->btnClose = &s.create_object("Close", panel);
    rate->txtThank = &s.create_object("Thanks", panel);
    rate->txtThank->set_active(false);
  }

  // The packaged "store" resource holds `json`, or there is none.
  void ServeStore(const std::optional<std::string>& json) {
    // Can be called again while the scene lives: a test changes the content between two openings
    // of the same panel.
    if (json) {
      texts["store"] = *json;
    } else {
      texts.erase("store");
    }
  }

  // "*" for a star shown as chosen, "." for one that is not.
  std::string Stars() const {
    std::string shown;
    for (const engine::UiImage* image : starImages) {
      // Compares the sprite's address, not its pixels. A star with neither of the two textures
      // shows as "?", which makes a failed comparison easy to read.
      shown += image->sprite == chosen ? '*' : image->sprite == notChosen ? '.' : '?';
    }
    return shown;
  }

  std::vector<std::string> Events() const { return analyticsEvents; }

  static std::string RateUsEvent(int stars) {
    return R"({"name":"Rate Us","params":{"stars":)" + std::to_string(stars) + "}}";
  }

  // Each choice returns from the switch, so FAIL is reached only with a number outside 1 to 5. It
  // ends this helper, not the calling test.
  void Choose(int stars) {
    switch (stars) {
      case 1:
        return rate->Set1Star();
      case 2:
        return rate->Set2Star();
      case 3:
        return rate->Set3Star();
      case 4:
        return rate->Set4Star();
      case 5:
        return rate->Set5Star();
    }
    FAIL() << "no choice of " << stars << " stars";
  }

  // Both textures are one pixel large; the tests tell them apart by pointer alone. The panel is
  // given these same two objects in BuildPanel.
  const std::shared_ptr<const engine::Texture> chosen =
      std::make_shared<engine::Texture>(engine::Image(1, 1), "star");
  const std::shared_ptr<const engine::Texture> notChosen =
      std::make_shared<engine::Texture>(engine::Image(1, 1), "star_empty");
  std::unique_ptr<LookScene> look;
  engine::SceneObject* panel = nullptr;
  RateUs* rate = nullptr;
  std::vector<engine::UiImage*> starImages;
};

}  // namespace

TEST_F(RateUsTest, OpensWithNoStarChosenAndTheRateButtonHidden) {
  panel->set_active(true);
  EXPECT_EQ(Stars(), ".....");
  EXPECT_EQ(rate->activeStars, 0);
  EXPECT_FALSE(rate->btnRate->active_self());
}

TEST_F(RateUsTest, ChoosingStarsMarksThatManyFromTheFirstAndShowsTheRateButton) {
  panel->set_active(true);
  // The order goes down as well as up: after 5, choosing 2 must clear the last three stars and not
  // merely mark the first two.
  const std::pair<int, const char*> picks[] = {
      {1, "*...."}, {5, "*****"}, {2, "**..."}, {4, "****."}, {3, "***.."}};
  for (const auto& [stars, shown] : picks) {
    Choose(stars);
    EXPECT_EQ(Stars(), shown);
    EXPECT_EQ(rate->activeStars, stars);
    EXPECT_TRUE(rate->btnRate->active_self());
  }
}

TEST_F(RateUsTest, FourOrFiveStarsOpenTheRatePageAtOnceAndClose) {
  for (int stars : {4, 5}) {
    SCOPED_TRACE(stars);
    // Cleared in each round, while the analytics events are not: the check after the loop expects
    // both reports, in order.
    openedUrls.clear();
    panel->set_active(true);
    Choose(stars);
    rate->Rate();
    EXPECT_THAT(openedUrls, ElementsAre(kRatePage));
    EXPECT_EQ(engine::services().last_opened_url(), kRatePage);
    // Checked without running a frame, so the panel has to close within the call to Rate, with no
    // thanks shown.
    EXPECT_FALSE(panel->active_self());
    EXPECT_FALSE(rate->txtThank->active_self());
  }
  EXPECT_THAT(Events(), ElementsAre(RateUsEvent(4), RateUsEvent(5)));
}

TEST_F(RateUsTest, WithNoPageToRateOnEveryRatingIsThankedAndNothingOpens) {
  struct Case {
    const char* what;
    std::optional<std::string> store;
    bool damaged;  // said in one line
  };
  // A resource that is missing, or has no address, is ordinary and must leave the log empty. One
  // that can't be read as expected must be logged once, and the player is thanked either way.
  const Case cases[] = {
      {"no store resource", std::nullopt, false},
      {"an empty address, as shipped", R"({"rate": "", "crossPromo": ""})", false},
      {"no rate entry", R"({"crossPromo": "https://shardsight.example/other"})", false},
      {"not JSON", R"({"rate": "https://)", true},
      {"an address that is no text", R"({"rate": 5})", true},
      {"a list", R"(["https://shardsight.example/rate"])", true},
  };
  for (const Case& c : cases) {
    for (int stars : {4, 5}) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(stars) + " stars");
      // The panel and scene stay the same from round to round, so the page has to be looked up
      // afresh and not remembered from an earlier one.
      ServeStore(c.store);
      analyticsEvents.clear();
      log.lines.clear();
      panel->set_active(true);
      Choose(stars);
      rate->Rate();
      EXPECT_TRUE(rate->txtThank->active_self());
      EXPECT_FALSE(rate->btnRate->active_self());
      // The two runs of 1.9 and 0.2 seconds end on either side of the two-second mark, so closing
      // too early and too late both fail.
      look->RunFor(1.9f);
      EXPECT_TRUE(panel->active_self()) << "still thanking";
      look->RunFor(0.2f);
      EXPECT_FALSE(panel->active_self());
      EXPECT_THAT(Events(), ElementsAre(RateUsEvent(stars)));
      EXPECT_THAT(openedUrls, IsEmpty());
      if (c.damaged) {
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_THAT(log.lines[0], ::testing::HasSubstr("store.json"));
      } else {
        EXPECT_THAT(log.lines, IsEmpty());
      }
    }
  }
}

TEST_F(RateUsTest, FewerStarsSayThankYouForTwoSecondsThenClose) {
  struct Case {
    std::vector<int> picks;
    int rated;
  };
  // In the last case five stars are chosen and then two. Were the first choice to count, the rate
  // page would open and the check on `openedUrls` would fail.
  const Case cases[] = {
      {{3}, 3}, {{1}, 1}, {{5, 2}, 2},  // the last choice counts
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rated);
    panel->set_active(true);
    for (int stars : c.picks) Choose(stars);
    EXPECT_EQ(Stars(), std::string(static_cast<std::size_t>(c.rated), '*') +
                           std::string(static_cast<std::size_t>(5 - c.rated), '.'));
    rate->Rate();
    EXPECT_TRUE(rate->txtThank->active_self());
    EXPECT_FALSE(rate->btnRate->active_self());
    // Close is hidden during the thanks, so the player can't close the panel by it before the time
    // is up.
    EXPECT_FALSE(rate->btnClose->active_self());

    look->RunFor(1.9f);
    EXPECT_TRUE(panel->active_self()) << "still thanking";
    // `expected` still holds only the earlier rounds here; this round's report is added once the
    // panel has closed.
    EXPECT_EQ(Events(), expected) << "nothing reported before it closes";

    look->RunFor(0.2f);
    EXPECT_FALSE(panel->active_self());
    expected.push_back(RateUsEvent(c.rated));
    EXPECT_EQ(Events(), expected);
  }
  EXPECT_THAT(openedUrls, IsEmpty());
}

TEST_F(RateUsTest, ClosingWithoutChoosingReportsNoStars) {
  panel->set_active(true);
  rate->Close();
  EXPECT_FALSE(panel->active_self());
  // Closing by the button reports as well, with 0 standing for no choice.
  EXPECT_THAT(Events(), ElementsAre(RateUsEvent(0)));
  EXPECT_THAT(openedUrls, IsEmpty());
}

TEST_F(RateUsTest, RatingWithNoStarsTakesTheThankYouPath) {
  // The button is normally shown by choosing a star. It is forced on here so that Rate runs with
  // `activeStars` still at 0, which counts as fewer than four.
  rate->btnRate->set_active(true);
  panel->set_active(true);
  rate->Rate();
  EXPECT_TRUE(rate->txtThank->active_self());
  look->RunFor(2.1f);
  EXPECT_FALSE(panel->active_self());
  EXPECT_THAT(Events(), ElementsAre(RateUsEvent(0)));
  EXPECT_THAT(openedUrls, IsEmpty());
}

TEST_F(RateUsTest, OpenedAgainItShowsWhatItShowedWhenItClosed) {
  panel->set_active(true);
  Choose(2);
  rate->Rate();
  look->RunFor(2.1f);
  ASSERT_FALSE(panel->active_self());

  panel->set_active(true);
  // Nothing is reset on opening: the stars, the thanks and the hidden buttons are as they were. A
  // new choice brings back the rate button, but the close button stays hidden.
  EXPECT_EQ(Stars(), "**...");
  EXPECT_EQ(rate->activeStars, 2);
  EXPECT_TRUE(rate->txtThank->active_self());
  EXPECT_FALSE(rate->btnRate->active_self());
  EXPECT_FALSE(rate->btnClose->active_self());
  Choose(4);
  EXPECT_TRUE(rate->btnRate->active_self());
  EXPECT_FALSE(rate->btnClose->active_self());
}

TEST_F(RateUsTest, HidingThePanelDuringTheThanksEndsItWithoutAReport) {
  panel->set_active(true);
  Choose(3);
  rate->Rate();
  // Hidden from outside and not through Close, before the two seconds are over. Running past that
  // time shows that the pending close does not report later.
  panel->set_active(false);
  look->RunFor(2.1f);
  EXPECT_THAT(Events(), IsEmpty());
}
