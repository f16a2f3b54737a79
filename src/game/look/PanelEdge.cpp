// The colour of a panel's edge.
#include "game/look/PanelEdge.hpp"

#include "game/look/Theme.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::game {
namespace {

// Picks a panel's edge by comparing how strongly the theme's background and foreground contrast
// with the dimmed screen. Channels are made linear before weighting, because contrast is defined
// on light, not on stored sRGB values.
float Luminance(engine::Color c) {
  auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

}  // namespace

float ContrastRatio(engine::Color a, engine::Color b) {
  const float la = Luminance(a), lb = Luminance(b);
  // Larger over smaller makes the argument order irrelevant; white on black gives 1.05 / 0.05 =
  // 21.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color PanelEdgeColor(const Theme& theme, float dimAlpha) {
  const engine::Color background = theme.GetColor(Theme::ColorType::Background);
  const engine::Color foreground = theme.GetColor(Theme::ColorType::Foreground);
  // Black at 0.6 leaves 0.4 of each channel, so 0.5 becomes 0.2.
  engine::Color dimmed = background * (1.0f - dimAlpha);
  dimmed.a = 1.0f;
  return ContrastRatio(foreground, dimmed) > ContrastRatio(background, dimmed) ? foreground
                                                                               : background;
}

}  // namespace shardsight::game
