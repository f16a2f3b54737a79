// The colour of a panel's edge, the rim around its box: whichever of the theme's background and
// foreground stands out more from the dimmed screen behind the panel. That is the foreground in a
// dark theme, where the box is as dark as the dim, and the box's own colour in a light one, where
// the box itself stands out; either way the panel's outline meets 3:1 against the dim.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::game {

class Theme;

// WCAG 2 contrast of two colours, their alpha left out: 1 to 21.
float ContrastRatio(engine::Color a, engine::Color b);
// The colour of a panel's edge in `theme` over a dim of black at `dimAlpha`.
engine::Color PanelEdgeColor(const Theme& theme, float dimAlpha);

}  // namespace shardsight::game
