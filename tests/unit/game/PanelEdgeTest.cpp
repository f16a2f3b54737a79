// A panel's edge: whichever of the theme's background and foreground stands out more from the dim.
#include "game/look/PanelEdge.hpp"
#include "game/look/Theme.hpp"

#include <gtest/gtest.h>

using namespace shardsight;

TEST(PanelEdge, ContrastRatioIsWcags) {
  EXPECT_NEAR(game::ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 1e-3f);
  EXPECT_NEAR(game::ContrastRatio({0.5f, 0.2f, 0.9f, 1}, {0.5f, 0.2f, 0.9f, 0}), 1.0f, 1e-6f);
  // Mid grey (#777777) on white: 4.48:1, just short of the text contrast.
  const float grey = 0x77 / 255.0f;
  EXPECT_NEAR(game::ContrastRatio({grey, grey, grey, 1}, {1, 1, 1, 1}), 4.48f, 0.01f);
}

TEST(PanelEdge, StandsOutFromTheDimInLightAndDarkThemes) {
  struct Case {
    const char* what;
    engine::Color background, foreground;
    bool foregroundEdge;
  };
  const Case cases[] = {
      // A dark box is as dark as the dim over it: the edge is the light foreground.
      {"dark", {0.086f, 0.102f, 0.2f, 1}, {0.9f, 0.914f, 0.973f, 1}, true},
      // A light box stands out from the dim by itself: the edge is the box's own colour.
      {"light", {0.953f, 0.937f, 0.906f, 1}, {0.275f, 0.337f, 0.435f, 1}, false},
  };
  for (const Case& c : cases) {
    game::Theme theme;
    theme.backgroundColor = c.background;
    theme.foregroundColor = c.foreground;
    const engine::Color edge = game::PanelEdgeColor(theme, 0.55f);
    EXPECT_EQ(edge, c.foregroundEdge ? c.foreground : c.background) << c.what;
    engine::Color dim = c.background * 0.45f;
    dim.a = 1.0f;
    EXPECT_GE(game::ContrastRatio(edge, dim), 3.0f) << c.what;
  }
}
