// Parts the panels are built of: the dimmed layer with its edged box, icon, text and close
// buttons, and rows of sibling buttons.
#pragma once

#include "engine/math/Types.hpp"
#include "game/localization/LocalizedTextStyle.hpp"
#include "game/look/Theme.hpp"
#include "scene/UiBuilder.hpp"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {
class Button;
class LayerStack;
class SceneObject;
class Text;
}  // namespace shardsight::engine

namespace shardsight::scene {

inline const engine::Vec2 kMiddle{0.5f, 0.5f};

struct Panel {
  engine::SceneObject& root;
  engine::SceneObject& box;
};

// Panel boxes are this wide, a phone's panel on every screen.
inline constexpr float kBoxWidth = 400.0f;
// The corners of the box keep this size however tall it is: round by 40 units.
inline constexpr float kBoxCorner = 48.0f;
// Every panel's close button stands in its top-right corner, its cross in the middle of the
// corner's curve; a title keeps as clear of it on the left as on the right, so it stays centred.
inline constexpr float kCloseInset = 6.0f;
inline constexpr float kTitleWidth = kBoxWidth - 2.0f * (kCloseInset + kLeastTap + 8.0f);
inline constexpr float kTitleHeight = 84.0f;  // two lines at the title's size
// A question, which its answers close, has no close button to keep clear of.
inline constexpr float kQuestionWidth = kBoxWidth - 48.0f;

// A hidden, input-blocking layer over the whole screen with a box in the middle of the room below
// the top bar, and its title as the string table writes it. The panel joins `layers`, whose
// object (the canvas) it covers, so that it hides any panel beneath it while it shows.
Panel panel(UiBuilder& ui, engine::LayerStack& layers, std::string name, float height,
            std::string_view title, engine::Vec2 title_size = {kTitleWidth, kTitleHeight});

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

// A question's two answers at the foot of its box, Yes on the left.
void yes_or_no(UiBuilder& ui, engine::SceneObject& box, std::function<void()> on_yes,
               std::function<void()> on_no);

// Labels that sit side by side as siblings show at one size, the largest that fits them all;
// `holder` carries the rule.
void same_size(engine::SceneObject& holder, const std::vector<engine::Text*>& labels);
// The caption of a text button.
engine::Text& caption_of(engine::Button& button);

}  // namespace shardsight::scene
