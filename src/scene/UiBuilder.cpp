// Small helpers that build widget objects for the scene assembly.
#include "scene/UiBuilder.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/localization/SetLocalizedText.hpp"
#include "scene/ContentLibrary.hpp"

namespace shardsight::scene {

// Builds widgets in layers, each helper adding one component to what a simpler one made. Every
// widget starts here as a scene object under its parent with a placed RectTransform; images and
// labels add their component to it, a button is an image that also takes clicks, and a localised
// text is a label with a string id. The helpers return references into the scene, so callers go on
// to set further fields or add components on the same object.
engine::SceneObject& UiBuilder::rect(engine::SceneObject& parent, std::string name,
                                     const Place& place) {
  engine::SceneObject& object = scene_.create_object(std::move(name), &parent);
  place.apply(object.add_component<engine::RectTransform>());
  return object;
}

engine::UiImage& UiBuilder::image(engine::SceneObject& parent, std::string name, const Place& place,
                                  const std::string& sprite, engine::Color color) {
  auto& image = rect(parent, std::move(name), place).add_component<engine::UiImage>();
  // An empty name skips the lookup and leaves the sprite unset, as for the dim behind a panel,
  // which is only a colour.
  if (!sprite.empty()) image.sprite = content_.sprite(sprite);
  image.color = color;
  return image;
}

engine::Text& UiBuilder::label(engine::SceneObject& parent, std::string name, const Place& place,
                               std::string text, const LabelStyle& style) {
  auto& label = rect(parent, std::move(name), place).add_component<engine::Text>();
  label.set_text(std::move(text));
  label.font_path = style.bold ? content_.bold_font() : content_.font();
  label.font_size = style.size;
  label.color = style.color;
  return label;
}

engine::Text& UiBuilder::localized(engine::SceneObject& parent, std::string name,
                                   const Place& place, std::string_view id, const LabelStyle& style,
                                   game::CASE_TYPE case_type) {
  // The label starts empty; the component added next holds the string id and the letter case.
  engine::Text& text = label(parent, std::move(name), place, {}, style);
  auto& localize = text.scene_object().add_component<game::SetLocalizedText>();
  // Copies the id, so the component does not depend on the caller's view.
  localize.StringID = std::string{id};
  localize.caseType = case_type;
  return text;
}

engine::Button& UiBuilder::button(engine::SceneObject& parent, std::string name, const Place& place,
                                  const std::string& sprite, engine::Color color,
                                  std::function<void()> on_click) {
  // Face and button share one object, so themes and slices can be set through the button's scene
  // object.
  engine::UiImage& face = image(parent, std::move(name), place, sprite, color);
  auto& button = face.scene_object().add_component<engine::Button>();
  button.on_click = std::move(on_click);
  return button;
}

}  // namespace shardsight::scene
