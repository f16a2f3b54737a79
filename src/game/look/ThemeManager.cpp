// Owns the themes and repaints what is not a widget.
#include "game/look/ThemeManager.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/progress/PlayerManager.hpp"

#include <stdexcept>

namespace shardsight::game {

const Theme& ThemeManager::CurrentTheme() const {
  if (themes.empty()) throw std::logic_error("the scene has no themes");
  const int count = static_cast<int>(themes.size());
  const int index = ((Managers::PlayerManager().ThemeIndex.Value() % count) + count) % count;
  return themes[static_cast<std::size_t>(index)];
}

void ThemeManager::NextTheme() {
  PlayerSetting<int>& themeIndex = Managers::PlayerManager().ThemeIndex;
  themeIndex.Value((themeIndex.Value() + 1) % static_cast<int>(themes.size()));
  ResetGraphics();
}

void ThemeManager::ResetGraphics() {
  const Theme& theme = CurrentTheme();
  if (engine::Camera* camera = engine::Camera::main()) {
    camera->set_background(theme.backgroundColor);
  }
  const engine::Color hand = theme.tutorialHandColor;
  tutorialTrail->end_color = {hand.r, hand.g, hand.b, 0.0f};
  tutorialTrail->start_color = {hand.r, hand.g, hand.b, 0.0f};
  effectMaterial->set_color(theme.foregroundColor);
}

}  // namespace shardsight::game
