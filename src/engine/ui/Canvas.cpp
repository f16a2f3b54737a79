// The root of the UI: a plane in front of the main camera.
#include "engine/ui/Canvas.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/SceneObject.hpp"

namespace shardsight::engine {

void Canvas::fit_to(const Camera& camera) {
  scale_ = camera.visible_height() / reference_height;
  size_ = {reference_height * camera.aspect(), reference_height};
  const Transform& eye = camera.transform();
  transform().set_position(eye.position() + eye.rotation() * Vec3{0, 0, plane_distance});
  transform().set_rotation(eye.rotation());
  transform().set_local_scale(Vec3{scale_});
}

void Canvas::on_create() {
  if (const Camera* camera = Camera::main()) fit_to(*camera);
}

void Canvas::on_update() {
  if (const Camera* camera = Camera::main()) fit_to(*camera);
}

}  // namespace shardsight::engine
