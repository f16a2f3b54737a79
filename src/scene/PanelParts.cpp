// Parts the panels are built of.
#include "scene/PanelParts.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "scene/GameScene.hpp"

namespace shardsight::scene {

using game::Theme;

// A hidden, input-blocking layer over the screen with a themed box in the middle. The title is a
// heading in title case unless it is a sentence, which shows as written; `title_height` gives a
// two-line title its room.
Panel panel(UiBuilder& ui, engine::SceneObject& canvas, std::string name, float height,
            std::string_view title, game::CASE_TYPE case_type, float title_height) {
  engine::UiImage& dim = ui.image(canvas, std::move(name), Place::fill(), "", {0, 0, 0, 0.55f});
  dim.scene_object().add_component<engine::WidgetGroup>().blocks_input = true;
  engine::SceneObject& area = GameScene::safe_area(ui, dim.scene_object(), "Area");
  engine::UiImage& box = ui.image(area, "Box", Place::at(kMiddle, {kBoxWidth, height}), "panel");
  box.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Background;
  if (!title.empty()) {
    engine::Text& heading = ui.localized(
        box.scene_object(), "Title", Place::at({0.5f, 1.0f}, {kTitleWidth, title_height}, {0, -20}),
        title, {.size = 36.0f, .bold = true}, case_type);
    heading.scene_object().add_component<game::ThemedText>();
  }
  dim.scene_object().set_active(false);
  return {dim.scene_object(), box.scene_object()};
}

engine::Button& icon_button(UiBuilder& ui, engine::SceneObject& parent, std::string name,
                            const Place& place, const std::string& sprite,
                            std::function<void()> on_click, Theme::ColorType slot) {
  engine::Button& button =
      ui.button(parent, std::move(name), place, sprite, engine::Color{1.0f}, std::move(on_click));
  button.scene_object().add_component<game::ThemedImage>().colorType = slot;
  return button;
}

// A pill-shaped button with a localised caption.
engine::Button& text_button(UiBuilder& ui, engine::SceneObject& parent, std::string name,
                            const Place& place, std::string_view caption,
                            std::function<void()> on_click) {
  engine::Button& button = icon_button(ui, parent, std::move(name), place, "pill",
                                       std::move(on_click), Theme::ColorType::HeaderButton);
  // Inset from the pill's round ends; the theme's background colour reads on its pill colour.
  engine::Text& text = ui.localized(button.scene_object(), "Caption",
                                    {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-28, -12}, {0, 0}}, caption,
                                    {.size = 28.0f, .bold = true}, game::CASE_TYPE::UPPER);
  text.scene_object().add_component<game::ThemedText>().colorType = Theme::ColorType::Background;
  return button;
}

engine::Button& close_button(UiBuilder& ui, engine::SceneObject& box,
                             std::function<void()> on_click) {
  engine::Button& close = icon_button(ui, box, "Close", Place::at({1, 1}, {52, 52}, {-12, -12}),
                                      "close", std::move(on_click));
  close.cancels = true;
  return close;
}

}  // namespace shardsight::scene
