// The current theme from the stored number, stepping to the next one, and the repainting of the
// camera, the tutorial trail and the effect material.
#include "LookScene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/look/ThemeManager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace shardsight;
using test::LookScene;
using test::NumberedColor;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Checks how the stored theme number picks a theme and how NextTheme changes the number, stores it
// and repaints the scene. Each test builds a LookScene with a chosen count of themes and runs one
// frame, which paints the camera, trail and effect for the first time. The numbered colours encode
// both theme and slot, so a wrong theme and a wrong slot both show up as a mismatch.
class ThemeManagerTest : public test::LookTest {
 protected:
  static void StoreThemeIndex(int index) {
    engine::preferences().set_string("themeIndex", std::to_string(index));
  }

  // The colours that the theme `n` gives what is not a widget.
  static void ExpectPaintedWith(const LookScene& look, int n) {
    EXPECT_EQ(look.camera->background(), NumberedColor(n, 0));
    const engine::Color hand = NumberedColor(n, 4);
    // The trail takes the hand's colour with alpha zero, so repainting the theme leaves it
    // invisible.
    const engine::Color clear{hand.r, hand.g, hand.b, 0.0f};
    EXPECT_EQ(look.trail->start_color, clear);
    EXPECT_EQ(look.trail->end_color, clear);
    EXPECT_EQ(look.effect->color(), NumberedColor(n, 1));
  }
};

// One row: how many themes exist, what was stored, which theme the first frame shows and which
// number NextTheme then stores.
struct Step {
  int themes;
  std::optional<int> stored;  // none: a fresh install
  int shown;
  int next;
};

}  // namespace

TEST_F(ThemeManagerTest, NextThemeWrapsAroundTheListFromTheThemeOnShow) {
  // The number wraps into the list in both directions: with 4 themes, 7 shows 3, -1 shows 3 and -2
  // shows 2. Without a stored number the default 1 wraps too, giving 0 when there is a single
  // theme. The next number counts on from the theme shown, so 7 leads to 0 and not to 8.
  const Step steps[] = {
      {.themes = 3, .stored = 2, .shown = 2, .next = 0},
      {.themes = 3, .stored = 0, .shown = 0, .next = 1},
      {.themes = 1, .stored = 0, .shown = 0, .next = 0},
      {.themes = 3, .stored = std::nullopt, .shown = 1, .next = 2},
      // A number from a build with more themes, or a hand-edited save.
      {.themes = 4, .stored = 7, .shown = 3, .next = 0},
      {.themes = 4, .stored = -1, .shown = 3, .next = 0},
      {.themes = 4, .stored = -2, .shown = 2, .next = 3},
      {.themes = 1, .stored = std::nullopt, .shown = 0, .next = 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message() << step.themes << " themes, stored "
                                    << (step.stored ? std::to_string(*step.stored) : "nothing"));
    // A new platform for each step keeps the number stored by the previous NextTheme out of the
    // rows that store nothing.
    const engine::InstalledPlatform fresh(LookPlatform());
    if (step.stored) StoreThemeIndex(*step.stored);
    LookScene look(step.themes);
    look.Frame();
    EXPECT_EQ(look.themes->CurrentTheme().name, "theme " + std::to_string(step.shown));
    ExpectPaintedWith(look, step.shown);

    look.themes->NextTheme();
    EXPECT_EQ(look.player().ThemeIndex.Value(), step.next);
    EXPECT_EQ(engine::preferences().get_string("themeIndex"), std::to_string(step.next));
    EXPECT_EQ(look.themes->CurrentTheme().name, "theme " + std::to_string(step.next));
    ExpectPaintedWith(look, step.next);
  }
}

TEST_F(ThemeManagerTest, FreshInstallStartsOnTheSecondTheme) {
  LookScene look(3);
  look.Frame();
  EXPECT_EQ(look.player().ThemeIndex.Value(), 1);
  EXPECT_EQ(look.themes->CurrentTheme().name, "theme 1");
  ExpectPaintedWith(look, 1);
  // Reading the theme stores nothing.
  EXPECT_FALSE(engine::preferences().has_key("themeIndex"));
}

TEST_F(ThemeManagerTest, ListenersHearTheNewNumberBeforeTheCameraIsRepainted) {
  LookScene look(3);
  look.Frame();
  // Number and camera colour are copied at the moment of the call, since both look right once
  // NextTheme has returned.
  std::vector<std::pair<int, engine::Color>> heard;
  struct Listener {
    LookScene* look;
    std::vector<std::pair<int, engine::Color>>* heard;
    void Hear() {
      heard->emplace_back(look->player().ThemeIndex.Value(), look->camera->background());
    }
  } listener{&look, &heard};
  // The callback holds the bare address of `listener`, which therefore has to outlive the
  // subscription.
  engine::Subscription listening = look.player().ThemeIndex.OnChanged.subscribe(
      engine::Callback::of<&Listener::Hear>(&listener));

  look.themes->NextTheme();
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, 2);
  // The camera still has the colour of theme 1 although the number already reads 2, so a listener
  // must not take colours from the camera.
  EXPECT_EQ(heard[0].second, NumberedColor(1, 0));
  ExpectPaintedWith(look, 2);
  listening.reset();
}

TEST_F(ThemeManagerTest, WithoutAMainCameraTheStartSaysSoInOneLine) {
  LookScene look(3);
  // The camera is hidden before the first frame, because that is when the manager looks for it.
  look.camera->scene_object().set_active(false);
  look.Frame();
  EXPECT_THAT(log.lines, Contains(HasSubstr("no main camera")));
}

TEST_F(ThemeManagerTest, WithoutThemesTheNextThemeFailsAndStoresNothing) {
  LookScene look(0);
  look.Frame();
  // An empty list has no number to wrap to. The throw has to come before anything is written, as
  // the next check shows.
  EXPECT_THROW(look.themes->NextTheme(), std::logic_error);
  EXPECT_FALSE(engine::preferences().has_key("themeIndex"));
}
