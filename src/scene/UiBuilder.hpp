// Small helpers that build widget objects for the scene assembly: a rectangle, an image, a
// label, a button, each in one call.
#pragma once

#include "engine/math/Types.hpp"
#include "game/localization/LocalizedTextStyle.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace shardsight::engine {
class Button;
class Scene;
class SceneObject;
class Text;
class UiImage;
}  // namespace shardsight::engine

namespace shardsight::scene {

class ContentLibrary;

// Where a rectangle sits in its parent; zero-initialised fields mean a centred point anchor.
struct Place {
  engine::Vec2 anchor_min{0.5f, 0.5f};
  engine::Vec2 anchor_max{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 size{100.0f, 100.0f};  // the size delta: the whole size for a point anchor
  engine::Vec2 position{0.0f, 0.0f};  // from the anchor reference to the pivot

  // Stretched over the whole parent.
  static Place fill() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }
  // A point anchor at `anchor` of the parent, with the pivot at the same point of the rectangle.
  static Place at(engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 offset = {0, 0}) {
    return {anchor, anchor, anchor, size, offset};
  }
};

struct LabelStyle {
  float size = 32.0f;
  engine::Color color{1.0f};
  bool bold = false;
};

class UiBuilder {
 public:
  UiBuilder(engine::Scene& scene, ContentLibrary& content) : scene_(scene), content_(content) {}

  engine::SceneObject& rect(engine::SceneObject& parent, std::string name, const Place& place);
  engine::UiImage& image(engine::SceneObject& parent, std::string name, const Place& place,
                         const std::string& sprite, engine::Color color = engine::Color{1.0f});
  engine::Text& label(engine::SceneObject& parent, std::string name, const Place& place,
                      std::string text, const LabelStyle& style);
  // A label whose text comes from the string table under `id`.
  engine::Text& localized(engine::SceneObject& parent, std::string name, const Place& place,
                          std::string_view id, const LabelStyle& style,
                          game::CASE_TYPE case_type = game::CASE_TYPE::UPPER_FIRST);
  // An image that taps; `sprite` may be empty for a flat colour.
  engine::Button& button(engine::SceneObject& parent, std::string name, const Place& place,
                         const std::string& sprite, engine::Color color,
                         std::function<void()> on_click);

  ContentLibrary& content() { return content_; }
  engine::Scene& scene() { return scene_; }

 private:
  engine::Scene& scene_;
  ContentLibrary& content_;
};

}  // namespace shardsight::scene
