// Lays out the picture area (the controller's `imageBounds`) on every screen shape: as large as
// it can be while the picture, scattered and turned any way, stays clear of the bar of controls
// above it, and the flat picture of the result clear of the result's caption below it.
//
// A scattered piece lies up to `scatterDepth` world units in front of or behind the picture
// plane, so from any direction the cloud stays inside the sphere around the picture's centre
// through its corners pushed out by that depth. The area sits on the canvas itself (the picture
// fit reads it at 800 units per camera height); the controls may sit on a scaled layout.
#pragma once

#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {
class RectTransform;
}

namespace shardsight::game {

class PictureArea : public engine::Component {
 public:
  // Set in the scene: the controls the cloud must not reach, those the flat picture must not
  // reach, and the rectangle whose edges bound everything (the safe area).
  std::vector<const engine::RectTransform*> controlsAbove;
  std::vector<const engine::RectTransform*> captionsBelow;
  const engine::RectTransform* safeArea = nullptr;
  float scatterDepth = 1.5f;
  // Room kept free around the picture, in units of the safe area's layout.
  float margin = 16.0f;

  void Fit();
  // It follows the screen and the controls, whose changes are drawn anyway.
  float next_change() const override { return engine::kNoChange; }

 protected:
  void on_create() override;
  void on_update() override;
};

}  // namespace shardsight::game
