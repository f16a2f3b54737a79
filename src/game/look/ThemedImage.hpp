// Paints its image with a colour of the current theme, and optionally swaps its sprite.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "game/look/Theme.hpp"

namespace shardsight::engine {
class UiImage;
}

namespace shardsight::game {

class ThemedImage : public engine::Component {
 public:
  bool controlColor = true;
  Theme::ColorType colorType = Theme::ColorType::Background;
  bool controlSprite = false;
  Theme::SpriteType spriteType = Theme::SpriteType::ThemeIcon;
  engine::UiImage* image = nullptr;

  void ResetUI();

 protected:
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Subscription themeChanged_;
};

}  // namespace shardsight::game
