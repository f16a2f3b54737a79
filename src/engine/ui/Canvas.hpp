// The root of the UI: a plane in front of the main camera, laid out in UI units.
//
// The canvas is 800 units high whatever the screen, spread over the camera's visible height, so
// widgets have world-space corners that game code can compare with world positions. Everything
// below it draws after the world, in hierarchy order, meshes included. Its object carries the
// root UI rectangle, the canvas's size with the pivot in the middle, centred on the camera.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"

namespace shardsight::engine {

class Camera;
class RectTransform;

class Canvas : public Component {
 public:
  static constexpr float reference_height = 800.0f;

  // The canvas's size in UI units: 800 high, as wide as the screen's aspect makes it.
  Vec2 size() const { return size_; }
  // World units per UI unit.
  float scale() const { return scale_; }

  // Distance in front of the camera; the level object sits further away.
  float plane_distance = 1.0f;

  // Follows the camera and the screen; runs on creation and every frame.
  void fit_to(const Camera& camera);

  // The root rectangle, added to the canvas's object when it has none yet, so that the scene
  // assembly can anchor widgets to it while it builds them.
  RectTransform& rect_transform();
  // It follows what changes elsewhere, whose frame is drawn again anyway.
  float next_change() const override { return kNoChange; }

 protected:
  void on_create() override;
  void on_update() override;

 private:
  Vec2 size_{reference_height * 9.0f / 16.0f, reference_height};
  float scale_ = 1.0f;
  RectTransform* rect_ = nullptr;
};

}  // namespace shardsight::engine
