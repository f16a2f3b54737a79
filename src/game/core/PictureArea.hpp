// Lays out the picture area (the controller's `imageBounds`) on every screen shape: as large as
// it can be while the picture, scattered and turned any way, stays clear of the bar of controls
// above it, and the flat picture of the result clear of the result's caption below it.
//
// A scattered piece lies up to `scatterDepth` world units in front of or behind the picture
// plane, so from any direction the cloud stays inside the sphere around the picture's centre
// through its corners pushed out by that depth. On the upright 9:16 phone the camera shows six
// world units across the layout's 450 units; wherever the area is larger than there, the camera
// comes closer by `Zoom()`, so that the depth keeps the share of the picture it has on the phone
// and the puzzle looks and plays the same on every screen. The area sits on the canvas itself
// (the picture fit reads it at 800 units per camera height); the controls sit on the layout.
#pragma once

#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {
class RectTransform;
}

namespace shardsight::game {

class PictureArea : public engine::Component {
 public:
  // World units per layout unit on the upright phone, where the camera is six units wide.
  static constexpr float kPhoneWorldPerUnit = 6.0f / 450.0f;

  // Set in the scene: the controls the cloud must not reach, those the flat picture must not
  // reach, and the rectangle whose edges bound everything (the safe area, in layout units).
  std::vector<const engine::RectTransform*> controlsAbove;
  std::vector<const engine::RectTransform*> captionsBelow;
  const engine::RectTransform* safeArea = nullptr;
  float scatterDepth = 1.5f;
  // Room kept free around the picture, in layout units.
  float margin = 16.0f;

  void Fit();
  // How many times closer than on the upright phone the camera shows the world: 1 there and on
  // every screen where the picture is no larger.
  float Zoom() const { return zoom_; }

 protected:
  void on_create() override;
  void on_update() override;

 private:
  float zoom_ = 1.0f;
};

}  // namespace shardsight::game
