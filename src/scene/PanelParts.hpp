// Parts the panels are built of: the dimmed layer with its box, icon, text and close buttons.
#pragma once

#include "engine/math/Types.hpp"
#include "game/localization/LocalizedTextStyle.hpp"
#include "game/look/Theme.hpp"
#include "scene/UiBuilder.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace shardsight::engine {
class Button;
class SceneObject;
}  // namespace shardsight::engine

namespace shardsight::scene {

inline const engine::Vec2 kMiddle{0.5f, 0.5f};

struct Panel {
  engine::SceneObject& root;
  engine::SceneObject& box;
};

// Panel boxes are this wide; a title keeps clear of the close button in the top-right corner.
inline constexpr float kBoxWidth = 400.0f;
inline constexpr float kTitleWidth = kBoxWidth - 2.0f * (12.0f + 52.0f + 4.0f);

// A hidden, input-blocking layer over the screen with a themed box in the middle. The title is a
// heading in title case unless it is a sentence, which shows as written; `title_height` gives a
// two-line title its room.
Panel panel(UiBuilder& ui, engine::SceneObject& canvas, std::string name, float height,
            std::string_view title, game::CASE_TYPE case_type = game::CASE_TYPE::UPPER_FIRST,
            float title_height = 60.0f);

engine::Button& icon_button(UiBuilder& ui, engine::SceneObject& parent, std::string name,
                            const Place& place, const std::string& sprite,
                            std::function<void()> on_click,
                            game::Theme::ColorType slot = game::Theme::ColorType::Foreground);

// A pill-shaped button with a localised caption.
engine::Button& text_button(UiBuilder& ui, engine::SceneObject& parent, std::string name,
                            const Place& place, std::string_view caption,
                            std::function<void()> on_click);

// The panel's way out, which the back key presses too.
engine::Button& close_button(UiBuilder& ui, engine::SceneObject& box,
                             std::function<void()> on_click);

}  // namespace shardsight::scene
