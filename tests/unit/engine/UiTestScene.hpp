// A small UI scene for the widget tests: a main camera and a canvas that fills a 200 × 400 screen.
//
// The canvas is 400 × 800 UI units with its pivot in the middle of the screen, so one screen
// pixel is two UI units and UI point (u, v) sits at pixel (100 + u / 2, 200 + v / 2).
#pragma once

#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include <functional>
#include <string>

namespace shardsight::engine::testing {

struct RectDesc {
  Vec2 anchor_min{0.5f, 0.5f};
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 size_delta{100.0f, 100.0f};
  Vec2 anchored_position{0.0f, 0.0f};
};

inline RectTransform& add_rect(SceneObject& object, const RectDesc& desc) {
  auto& rect = object.add_component<RectTransform>();
  rect.set_anchors(desc.anchor_min, desc.anchor_max);
  rect.set_pivot(desc.pivot);
  rect.set_size_delta(desc.size_delta);
  rect.set_anchored_position(desc.anchored_position);
  return rect;
}

inline SceneObject& add_widget(SceneObject& parent, std::string name, const RectDesc& desc) {
  SceneObject& object = parent.scene().create_object(std::move(name), &parent);
  add_rect(object, desc);
  return object;
}

// Full-canvas stretch.
inline const RectDesc stretched{.anchor_min = {0, 0}, .anchor_max = {1, 1}, .size_delta = {0, 0}};

class UiTestScene {
 public:
  static constexpr int width = 200;
  static constexpr int height = 400;

  // `build` adds widgets under the canvas while the scene loads.
  explicit UiTestScene(const std::function<void(SceneObject& canvas)>& build = {},
                       Color background = {0, 0, 0, 1}) {
    screen() = Screen{width, height, 160.0f};
    scene.time().set_fixed_delta(1.0f / 60.0f);
    scene.load([&](Scene& s) {
      SceneObject& eye = s.create_object("Main Camera");
      eye.set_tag("MainCamera");
      eye.transform().set_local_position({0, 0, -10});
      camera = &eye.add_component<Camera>();
      camera->set_orthographic_size(5.0f);
      camera->set_background(background);
      canvas_object = &s.create_object("Canvas");
      canvas = &canvas_object->add_component<Canvas>();
      canvas->rect_transform();
      if (build) build(*canvas_object);
    });
  }

  // Screen pixel of a canvas point in UI units.
  static Vec2 pixel_of(Vec2 ui) {
    return {width * 0.5f + ui.x * 0.5f, height * 0.5f + ui.y * 0.5f};
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(0.0f);
  }

  Scene scene;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
  SceneObject* canvas_object = nullptr;
};

}  // namespace shardsight::engine::testing
