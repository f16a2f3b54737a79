// The game screen's side panels: each is one object, shown or hidden, above the screen.
#pragma once

#include "engine/scene/SceneObject.hpp"

namespace shardsight::game {

enum class Panel { MoreStars, CrossPromo, Settings, NoInternet, Quit };

// The panels' objects, filled by the scene assembly.
struct Panels {
  engine::SceneObject* moreStars = nullptr;
  engine::SceneObject* crossPromo = nullptr;
  engine::SceneObject* settings = nullptr;
  engine::SceneObject* noInternet = nullptr;
  engine::SceneObject* quit = nullptr;

  engine::SceneObject& operator[](Panel panel) const {
    switch (panel) {
      case Panel::MoreStars:
        return *moreStars;
      case Panel::CrossPromo:
        return *crossPromo;
      case Panel::Settings:
        return *settings;
      case Panel::NoInternet:
        return *noInternet;
      case Panel::Quit:
        break;
    }
    return *quit;
  }
  void Show(Panel panel) const { (*this)[panel].set_active(true); }
  void Hide(Panel panel) const { (*this)[panel].set_active(false); }
  bool IsShown(Panel panel) const { return (*this)[panel].active_in_hierarchy(); }
};

}  // namespace shardsight::game
