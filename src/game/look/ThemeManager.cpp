// Owns the themes and repaints what is not a widget.
#include "game/look/ThemeManager.hpp"

#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/FocusRing.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/progress/PlayerManager.hpp"

#include <stdexcept>

namespace shardsight::game {

int ThemeManager::CurrentIndex() const {
  if (themes.empty()) throw std::logic_error("the scene has no themes");
  const int count = static_cast<int>(themes.size());
  return ((Managers::PlayerManager().ThemeIndex.Value() % count) + count) % count;
}

const Theme& ThemeManager::CurrentTheme() const {
  return themes[static_cast<std::size_t>(CurrentIndex())];
}

void ThemeManager::NextTheme() {
  // From the theme on show, so a stored number outside the list steps to the one after it and
  // the stored number comes back into the list.
  const int next = (CurrentIndex() + 1) % static_cast<int>(themes.size());
  Managers::PlayerManager().ThemeIndex.Value(next);
  ResetGraphics();
}

void ThemeManager::ResetGraphics() {
  const Theme& theme = CurrentTheme();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) throw std::logic_error("the scene has no main camera to paint the background of");
  camera->set_background(theme.backgroundColor);
  const engine::Color hand = theme.tutorialHandColor;
  tutorialTrail->end_color = {hand.r, hand.g, hand.b, 0.0f};
  tutorialTrail->start_color = {hand.r, hand.g, hand.b, 0.0f};
  effectMaterial->set_color(theme.foregroundColor);
  if (focusRing) {
    focusRing->color = theme.headerButtonColor;
    focusRing->halo = theme.backgroundColor;
  }
}

}  // namespace shardsight::game
