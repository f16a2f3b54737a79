// Paints its image with a colour of the current theme, and optionally swaps its sprite; as a
// panel's edge, with the theme's colour that stands out from the dim behind it (PanelEdge.hpp).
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
  // Above 0, a panel's edge over a dim of this much black, whatever `colorType` says.
  float edgeOverDim = 0.0f;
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
