// Small helpers that build widget objects for the scene assembly: a rectangle, an image, a
// label, a button, each in one call.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/ui/RectPlace.hpp"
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
using Place = engine::RectPlace;

// The least side of anything a finger taps: 48 dp where a unit is smallest, on the narrowest phone
// (320 dp across, 0.71 dp a unit). Text keeps to 12 dp by itself (engine::Text).
inline constexpr float kLeastTap = 68.0f;
// The bar over the top of the screen with the sound and settings buttons (or a level's back
// button), which panels keep clear of.
inline constexpr float kTopBarHeight = 104.0f;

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
