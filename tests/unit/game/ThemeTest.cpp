// A theme's colour and sprite slots, and what a value outside them gives.
#include "LookScene.hpp"
#include "game/look/Theme.hpp"

#include <gtest/gtest.h>

using namespace shardsight;
using game::Theme;

// Checks a theme's lookups by slot: GetColor for eight colours and GetSprite for two sprites, each
// given its own value so that swapped slots are noticed. Casts feed in numbers that no slot has.
TEST(Theme, EachColourSlotGivesItsOwnColour) {
  const Theme theme = test::NumberedTheme(4);
  for (int slot = 0; slot < 8; ++slot) {
    EXPECT_EQ(theme.GetColor(static_cast<Theme::ColorType>(slot)), test::NumberedColor(4, slot))
        << "slot " << slot;
  }
}

TEST(Theme, ColourOutsideTheSlotsIsOpaqueWhite) {
  const Theme theme = test::NumberedTheme(4);
  // The valid slots are 0 to 7, so -1 and 8 lie just outside either end.
  for (int value : {-1, 8, 42}) {
    EXPECT_EQ(theme.GetColor(static_cast<Theme::ColorType>(value)),
              (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}))
        << "value " << value;
  }
}

TEST(Theme, SpriteSlotsGiveTheIconAndTheBuyButtonAndNothingElse) {
  const Theme theme = test::NumberedTheme(2);
  EXPECT_EQ(theme.GetSprite(Theme::SpriteType::ThemeIcon)->name(), "icon 2");
  EXPECT_EQ(theme.GetSprite(Theme::SpriteType::PremiumBuyButton)->name(), "buy 2");
  for (int value : {-1, 2, 7}) {
    EXPECT_EQ(theme.GetSprite(static_cast<Theme::SpriteType>(value)), nullptr) << "value " << value;
  }
}
