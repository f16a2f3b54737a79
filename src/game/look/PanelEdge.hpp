// Paints a panel's edge, the rim around its box, in whichever of the theme's background and
// foreground colours stands out more from the dimmed screen behind the panel: the foreground in a
// dark theme, where the box is as dark as the dim, the box's own colour in a light one, where the
// box itself stands out. Either way the panel's outline meets 3:1 against the dim.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"

namespace shardsight::engine {
class UiImage;
}

namespace shardsight::game {

class Theme;

// WCAG 2 contrast of two colours, their alpha left out: 1 to 21.
float ContrastRatio(engine::Color a, engine::Color b);
// The colour of a panel's edge in `theme` over a dim of black at `dimAlpha`.
engine::Color PanelEdgeColor(const Theme& theme, float dimAlpha);

class PanelEdge : public engine::Component {
 public:
  // Set in the scene: how much of the screen the panel's dim (black) takes away.
  float dimAlpha = 0.55f;

  void ResetUI();

 protected:
  void on_create() override;
  void on_enable() override;
  void on_disable() override;

 private:
  engine::UiImage* image_ = nullptr;
  engine::Subscription themeChanged_;
};

}  // namespace shardsight::game
