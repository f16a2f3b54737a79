// Parts the panels are built of.
#include "scene/PanelParts.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LayerStack.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextSizeGroup.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/localization/LString.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "scene/GameScene.hpp"

namespace shardsight::scene {

using game::Theme;

namespace {

// How much of the screen the dim behind a panel takes away, and how wide the rim is that sets
// the panel's box apart from it.
constexpr float kDim = 0.55f;
// Units on each side: the rim image is 2 * 4 = 8 wider and higher than the box, which leaves an
// edge of 4 showing all round.
constexpr float kRim = 4.0f;

// The panel sprite's corners: its outer quarter each way.
const engine::Vec2 kPanelSlice{0.25f, 0.25f};
// The pill sprite's round ends: 48 of its 256 pixels across, half its height.
const engine::Vec2 kPillSlice{48.0f / 256.0f, 0.5f};

}  // namespace

// Nests dim, safe area, room and frame, then lays rim and box over the frame. The returned root is
// the dim, so activating it shows or hides the whole panel. Callers put their controls in the
// returned box.
Panel panel(UiBuilder& ui, engine::LayerStack& layers, std::string name, float height,
            std::string_view title, engine::Vec2 title_size) {
  engine::UiImage& dim =
      ui.image(layers.scene_object(), std::move(name), Place::fill(), "", {0, 0, 0, kDim});
  // The group sits on the same object as the dim, so blocking covers the whole screen and not just
  // the box.
  auto& group = dim.scene_object().add_component<engine::WidgetGroup>();
  group.blocks_input = true;
  layers.layers.push_back(&group);
  engine::SceneObject& area = GameScene::safe_area(ui, dim.scene_object(), "Area");
  // The room is shorter than the safe area by the bar's height and its centre lies half of that
  // lower. With a bar of 100, the top edge comes down 100 and the foot stays where it was.
  engine::SceneObject& room = ui.rect(
      area, "Room", {{0, 0}, {1, 1}, kMiddle, {0, -kTopBarHeight}, {0, -kTopBarHeight / 2}});
  // Rim and box both stretch over this frame, so resizing it alone keeps them together. The own
  // panels' layouts rely on this: they place the box's parent, not the box.
  engine::SceneObject& frame = ui.rect(room, "Frame", Place::at(kMiddle, {kBoxWidth, height}));
  engine::UiImage& rim =
      ui.image(frame, "Rim", {{0, 0}, {1, 1}, kMiddle, {2 * kRim, 2 * kRim}, {0, 0}}, "panel");
  rim.slice = kPanelSlice;
  // The rim's corner is larger by the rim's width, 48 + 4 = 52, so that its curve runs parallel to
  // the box's.
  rim.slice_units = kBoxCorner + kRim;
  rim.raycast_target = false;
  rim.scene_object().add_component<game::ThemedImage>().edgeOverDim = kDim;
  engine::UiImage& box = ui.image(frame, "Box", Place::fill(), "panel");
  box.slice = kPanelSlice;
  box.slice_units = kBoxCorner;
  box.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Background;
  // With an empty title no heading is made and title_size goes unused; the caller then adds its
  // own, as the message and share panels do.
  if (!title.empty()) {
    engine::Text& heading =
        ui.localized(box.scene_object(), "Title", Place::at({0.5f, 1.0f}, title_size, {0, -14}),
                     title, {.size = 34.0f, .bold = true}, game::CASE_TYPE::UNFORMATTED);
    heading.heading = true;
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

engine::Button& text_button(UiBuilder& ui, engine::SceneObject& parent, std::string name,
                            const Place& place, std::string_view caption,
                            std::function<void()> on_click) {
  engine::Button& button = icon_button(ui, parent, std::move(name), place, "pill",
                                       std::move(on_click), Theme::ColorType::HeaderButton);
  // The image is there because UiBuilder::button puts it on the button's own object. Across, 48 /
  // 256 = 0.1875 of the sprite is kept for each end; the 0.5 leaves no middle band in the height.
  button.scene_object().get_component<engine::UiImage>()->slice = kPillSlice;
  // Inset from the pill's round ends; the theme's background colour reads on its pill colour.
  engine::Text& text = ui.localized(button.scene_object(), "Caption",
                                    {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-28, -12}, {0, 0}}, caption,
                                    {.size = 28.0f, .bold = true}, game::CASE_TYPE::UPPER);
  // The caption has to stay the button's first child, since caption_of looks for it there.
  text.scene_object().add_component<game::ThemedText>().colorType = Theme::ColorType::Background;
  return button;
}

engine::Button& close_button(UiBuilder& ui, engine::SceneObject& box,
                             std::function<void()> on_click) {
  engine::Button& close = icon_button(
      ui, box, "Close", Place::at({1, 1}, {kLeastTap, kLeastTap}, {-kCloseInset, -kCloseInset}),
      "close", std::move(on_click));
  close.cancels = true;
  return close;
}

void yes_or_no(UiBuilder& ui, engine::SceneObject& box, std::function<void()> on_yes,
               std::function<void()> on_no) {
  // Centres at -84 and 84 with a width of 150 put Yes from -159 to -9 and No from 9 to 159, a gap
  // of 18 around the box's middle.
  engine::Button& yes =
      text_button(ui, box, "Yes", Place::at({0.5f, 0}, {150, kLeastTap}, {-84, 28}),
                  game::LString::YES, std::move(on_yes));
  engine::Button& no = text_button(ui, box, "No", Place::at({0.5f, 0}, {150, kLeastTap}, {84, 28}),
                                   game::LString::NO, std::move(on_no));
  // The back key therefore answers No, so leaving the question never confirms it.
  no.cancels = true;
  same_size(box, {&caption_of(yes), &caption_of(no)});
}

void same_size(engine::SceneObject& holder, const std::vector<engine::Text*>& labels) {
  auto& group = holder.add_component<engine::TextSizeGroup>();
  // The group refers to the labels after the caller's list is gone, so they must live as long as
  // the holder uses them.
  group.members.insert(group.members.end(), labels.begin(), labels.end());
}

// Works only for buttons from text_button: one from icon_button gets no caption child, and the
// result is dereferenced unchecked.
engine::Text& caption_of(engine::Button& button) {
  return *button.scene_object().child(0).get_component<engine::Text>();
}

}  // namespace shardsight::scene
