// An orthographic camera looking along its +z, with a background colour.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"

namespace shardsight::engine {

class Camera : public Component {
 public:
  // Half the visible height in world units.
  float orthographic_size() const { return orthographic_size_; }
  void set_orthographic_size(float size) { orthographic_size_ = size; }
  Color background() const { return background_; }
  void set_background(Color c) { background_ = c; }

  // Width over height of the screen it draws on.
  float aspect() const;
  float visible_height() const { return orthographic_size_ * 2.0f; }
  float visible_width() const { return visible_height() * aspect(); }

  Mat4 view_projection() const;
  // Screen pixels from the bottom-left corner; z is the depth in front of the camera.
  Vec3 world_to_screen_point(Vec3 world) const;

  // The view as it is now, for mapping many points with one set of matrices: the same
  // arithmetic as world_to_screen_point, so the same answers while the view stays as it was.
  struct ScreenMapping {
    Mat4 view_projection;
    Mat4 world_to_camera;
    float width;
    float height;
    Vec3 world_to_screen_point(Vec3 world) const;
  };
  ScreenMapping screen_mapping() const;
  Vec3 screen_to_world_point(Vec3 screen) const;

  // The first live camera on an object tagged "MainCamera".
  static Camera* main();

  float near_plane = 0.3f;
  float far_plane = 1000.0f;

 protected:
  void on_enable() override;
  void on_disable() override;

 private:
  float orthographic_size_ = 5.0f;
  Color background_{0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace shardsight::engine
