// The root of the UI: a plane in front of the main camera.
#include "engine/ui/Canvas.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

namespace shardsight::engine {

// Keeps the UI plane in front of the main camera, on creation and at every update. The scale comes
// from the camera's visible height: 10 world units over 800 UI units give 0.0125. The root
// rectangle is sized last, which lays out the widgets below when the size has changed.
void Canvas::fit_to(const Camera& camera) {
  scale_ = camera.visible_height() / reference_height;
  size_ = {reference_height * camera.aspect(), reference_height};
  const Transform& eye = camera.transform();
  transform().set_position(eye.position() + eye.rotation() * Vec3{0, 0, plane_distance});
  transform().set_rotation(eye.rotation());
  transform().set_local_scale(Vec3{scale_});
  rect_transform().set_size_delta(size_);
}

RectTransform& Canvas::rect_transform() {
  if (!rect_) rect_ = scene_object().get_component<RectTransform>();
  if (!rect_) {
    rect_ = &scene_object().add_component<RectTransform>();
    rect_->set_size_delta(size_);
  }
  return *rect_;
}

void Canvas::on_create() {
  // A rectangle that was already on the object gets its size here, even while there is no main
  // camera.
  rect_transform().set_size_delta(size_);
  if (const Camera* camera = Camera::main()) fit_to(*camera);
}

void Canvas::on_update() {
  if (const Camera* camera = Camera::main()) fit_to(*camera);
}

}  // namespace shardsight::engine
