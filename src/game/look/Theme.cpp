// A colour theme.
#include "game/look/Theme.hpp"

namespace shardsight::game {

// Turns the colour and sprite kinds that widgets are set up with into the values held by one
// theme. Both lookups only read the theme, and both have a fallback behind the switch.
engine::Color Theme::GetColor(ColorType type) const {
  switch (type) {
    case ColorType::Background:
      return backgroundColor;
    case ColorType::Foreground:
      return foregroundColor;
    case ColorType::Text:
      return textColor;
    case ColorType::HeaderButton:
      return headerButtonColor;
    case ColorType::TutorialHand:
      return tutorialHandColor;
    case ColorType::Gold:
      return goldColor;
    case ColorType::PremiumGradientStart:
      return premiumGradientStartColor;
    case ColorType::PremiumGradientEnd:
      return premiumGradientEndColor;
  }
  // Without a default label in the switch, compilers can warn when a new colour kind has no case.
  return engine::Color{1.0f};
}

std::shared_ptr<const engine::Texture> Theme::GetSprite(SpriteType type) const {
  switch (type) {
    case SpriteType::ThemeIcon:
      return themeIcon;
    case SpriteType::PremiumBuyButton:
      return premiumBuyButtonSprite;
  }
  return nullptr;
}

}  // namespace shardsight::game
