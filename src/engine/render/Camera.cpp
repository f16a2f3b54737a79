// An orthographic camera looking along its +z.
#include "engine/render/Camera.hpp"

#include "engine/platform/Screen.hpp"
#include "engine/scene/SceneObject.hpp"

#include <algorithm>
#include <vector>

namespace shardsight::engine {
namespace {
// Holds the enabled cameras in the order they were enabled, without owning them. Being a
// function's static, the list is built on first use, whichever file's code asks first.
std::vector<Camera*>& live_cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}
}  // namespace

void Camera::on_enable() {
  live_cameras().push_back(this);
}

// Without this removal main() would follow a dangling pointer once the camera is destroyed.
void Camera::on_disable() {
  std::erase(live_cameras(), this);
}

// With several tagged cameras the one enabled longest wins, as re-enabling moves a camera to the
// back; null when none is tagged.
Camera* Camera::main() {
  for (Camera* c : live_cameras()) {
    if (c->scene_object().tag() == "MainCamera") return c;
  }
  return nullptr;
}

float Camera::aspect() const {
  return static_cast<float>(screen().width) / static_cast<float>(screen().height);
}

Mat4 Camera::view_projection() const {
  // View space keeps the camera's axes (x right, y up, z forward): no handedness flip.
  const Mat4 view = transform().world_to_local();
  const float hw = visible_width() * 0.5f;
  const float hh = orthographic_size_;
  Mat4 projection{1.0f};
  // On a 1080 x 1920 screen with size 5, hw is 5 * 0.5625 = 2.8125, so view x 2.8125 lands on clip
  // x 1.
  projection[0][0] = 1.0f / hw;
  projection[1][1] = 1.0f / hh;
  // Depth runs from -1 at near_plane to 1 at far_plane.
  projection[2][2] = 2.0f / (far_plane - near_plane);
  projection[3][2] = -(far_plane + near_plane) / (far_plane - near_plane);
  return projection * view;
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
  return screen_mapping().world_to_screen_point(world);
}

Camera::ScreenMapping Camera::screen_mapping() const {
  return {view_projection(), transform().world_to_local(), static_cast<float>(screen().width),
          static_cast<float>(screen().height)};
}

Vec3 Camera::ScreenMapping::world_to_screen_point(Vec3 world) const {
  const Vec4 clip = view_projection * Vec4{world, 1.0f};
  // The returned z is the distance in view space, not clip depth, so screen_to_world_point can
  // take it back.
  const Vec3 local = Vec3{world_to_camera * Vec4{world, 1.0f}};
  return {(clip.x * 0.5f + 0.5f) * width, (clip.y * 0.5f + 0.5f) * height, local.z};
}

Vec3 Camera::screen_to_world_point(Vec3 point) const {
  const float x = point.x / static_cast<float>(screen().width) * 2.0f - 1.0f;
  const float y = point.y / static_cast<float>(screen().height) * 2.0f - 1.0f;
  const Vec3 local{x * visible_width() * 0.5f, y * orthographic_size_, point.z};
  return transform().transform_point(local);
}

}  // namespace shardsight::engine
