// Lays out the game screen around its picture: the picture area (the controller's `imageBounds`)
// as large as it can be while the picture, scattered and turned any way, stays clear of the
// controls shown during play, and the flat picture of the result clear of what the result shows.
//
// Two arrangements of the screen's parts are weighed and the one with the larger picture taken:
// the upright phone's, with the star row and the corner buttons above the picture and the result
// below it, and the landscape one, with the star row in a column on the left and the result in
// one on the right, the picture between them from the top of the screen to its foot.
//
// A scattered piece lies up to `scatterDepth` world units in front of or behind the picture
// plane, so from any direction the cloud stays inside the sphere around the picture's centre
// through its corners pushed out by that depth. On the upright 9:16 phone the camera shows six
// world units across the layout's 450 units; wherever the picture is larger than there, the
// camera comes closer by `Zoom()`, so that the depth keeps the share of the picture it has on the
// phone and the puzzle looks and plays the same on every screen. The area sits on the canvas itself
// (the picture fit reads it at 800 units per camera height); the parts sit on the layout.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/RectPlace.hpp"

#include <vector>

namespace shardsight::engine {
class RectTransform;
}

namespace shardsight::game {

class PictureArea : public engine::Component {
 public:
  // World units per layout unit on the upright phone, where the camera is six units wide.
  static constexpr float kPhoneWorldPerUnit = 6.0f / 450.0f;

  // A part of the screen that moves with the arrangement. During play the cloud keeps clear of it;
  // a `result` part shows only with the flat picture, which alone keeps clear of it.
  struct Part {
    engine::RectTransform* rect = nullptr;
    engine::RectPlace above;   // the phone's: above the picture, or below it for a result part
    engine::RectPlace beside;  // landscape: left of the picture, or right of it for a result part
    bool result = false;
  };
  enum class Arrangement { Above, Beside };

  // Set in the scene: the parts that move, the controls that stay in the top corners, and the
  // rectangle whose edges bound everything (the safe area, in layout units).
  std::vector<Part> parts;
  std::vector<const engine::RectTransform*> corners;
  const engine::RectTransform* safeArea = nullptr;
  float scatterDepth = 1.5f;
  // Room kept free around the picture, in layout units.
  float margin = 16.0f;

  void Fit();
  // How many times closer than on the upright phone the camera shows the world: 1 there and on
  // every screen where the picture is no larger.
  float Zoom() const { return zoom_; }
  Arrangement Current() const { return arrangement_; }
  // It follows the screen and the controls, whose changes are drawn anyway.
  float next_change() const override { return engine::kNoChange; }

 protected:
  void on_create() override;
  void on_update() override;

 private:
  float zoom_ = 1.0f;
  Arrangement arrangement_ = Arrangement::Above;
  bool applied_ = false;  // the parts have been put in their places once
};

}  // namespace shardsight::game
