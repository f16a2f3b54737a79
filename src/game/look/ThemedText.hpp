// Paints its text with a colour of the current theme.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "game/look/Theme.hpp"

namespace shardsight::engine {
class Text;
}

namespace shardsight::game {

class ThemedText : public engine::Component {
 public:
  Theme::ColorType colorType = Theme::ColorType::Text;
  engine::Text* text = nullptr;

  void ResetUI();

 protected:
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::Subscription themeChanged_;
};

}  // namespace shardsight::game
