// Owns the themes, knows the current one from the stored theme number, and repaints what is not
// a widget: the camera background, the tutorial trail, the effect material and the focus ring.
#pragma once

#include "engine/scene/Component.hpp"
#include "game/look/Theme.hpp"

#include <memory>
#include <vector>

namespace shardsight::engine {
class FocusRing;
class Material;
class TrailRenderer;
}  // namespace shardsight::engine

namespace shardsight::game {

class ThemeManager : public engine::Component {
 public:
  std::vector<Theme> themes;
  engine::TrailRenderer* tutorialTrail = nullptr;
  std::shared_ptr<engine::Material> effectMaterial;
  // Drawn in the accent of the header buttons, inside a halo of the background, which that
  // colour reads on in every theme.
  engine::FocusRing* focusRing = nullptr;

  // The stored number folded into the list, so that a number from a build with more themes
  // still shows a theme.
  const Theme& CurrentTheme() const;
  void NextTheme();

 protected:
  void on_start() override { ResetGraphics(); }

 private:
  // The stored number folded into the list; throws when there are no themes.
  int CurrentIndex() const;
  void ResetGraphics();
};

}  // namespace shardsight::game
