// A colour theme: eight colours and two sprites.
#pragma once

#include "engine/math/Types.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace shardsight::engine {
class Texture;
}

namespace shardsight::game {

class Theme {
 public:
  enum class ColorType : std::int32_t {
    Background = 0,
    Foreground = 1,
    Text = 2,
    HeaderButton = 3,
    TutorialHand = 4,
    Gold = 5,
    PremiumGradientStart = 6,
    PremiumGradientEnd = 7,
  };
  enum class SpriteType : std::int32_t { ThemeIcon = 0, PremiumBuyButton = 1 };

  std::string name;
  engine::Color backgroundColor{1.0f};
  engine::Color foregroundColor{1.0f};
  engine::Color textColor{1.0f};
  engine::Color headerButtonColor{1.0f};
  engine::Color tutorialHandColor{1.0f};
  engine::Color goldColor{1.0f};
  engine::Color premiumGradientStartColor{1.0f};
  engine::Color premiumGradientEndColor{1.0f};
  std::shared_ptr<const engine::Texture> themeIcon;
  std::shared_ptr<const engine::Texture> premiumBuyButtonSprite;

  // Opaque white for a value outside the enumeration.
  engine::Color GetColor(ColorType type) const;
  // None for a value outside the enumeration.
  std::shared_ptr<const engine::Texture> GetSprite(SpriteType type) const;
};

}  // namespace shardsight::game
