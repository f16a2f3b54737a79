// The level menu's two object templates.
#include "scene/MenuTemplates.hpp"

#include "engine/render/Material.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/localization/LString.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "game/menu/LevelBtn.hpp"
#include "game/menu/Separator.hpp"
#include "game/own/OwnLevels.hpp"
#include "scene/ContentLibrary.hpp"
#include "scene/UiBuilder.hpp"

#include <memory>

namespace shardsight::scene {

using engine::Vec2;

// The returned template pairs a name with a function that fills an empty root, run for each button
// made. It holds `ui` by reference, so the builder must outlive the template; GameScene keeps it
// for that. The two materials are captured as shared pointers and so live as long as the template
// does.
engine::Template MakeLevelButtonTemplate(UiBuilder& ui) {
  // Every button's picture shares the normal material; the fading one is copied per button.
  auto normal = std::make_shared<engine::Material>(engine::Shading::AdditiveColor, "picture");
  auto fading = std::make_shared<engine::Material>(engine::Shading::Tint, "picture fade");
  return {
      "LevelBtn", [&ui, normal, fading](engine::SceneObject& root) {
        auto& rect = root.add_component<engine::RectTransform>();
        // Anchor and pivot are both at the top centre, so a button's position is the distance from
        // its parent's top centre to its own top edge.
        rect.set_anchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.set_pivot({0.5f, 1.0f});
        rect.set_size_delta({200.0f, kLevelButtonHeight - 10.0f});
        auto& frame = root.add_component<engine::UiImage>();
        frame.sprite = ui.content().sprite("button_frame");
        root.add_component<engine::Animator>();
        auto& button = root.add_component<engine::Button>();
        auto& level = root.add_component<game::LevelBtn>();
        // The handler keeps a reference to the LevelBtn on the same object as the button, so the
        // two go away together.
        button.on_click = [&level] { level.Clicked(); };

        level.buttonFrames = {&frame};
        // The picture (up to 154 units across at its fixed scale) fills the frame above a row of
        // the number and the stars, which keep clear of it: nothing covers any of the picture.
        const Vec2 middle{0.5f, 0.5f};
        // Picture, play mark and lock share this offset and so stay concentric. A 154-unit picture
        // reaches from 58.5 below the frame's middle to 95.5 above it.
        const Vec2 picture{0, 18.5f};
        level.levelImageParent = &ui.rect(root, "Picture", Place::at(middle, {160, 160}, picture));
        level.imgPlay = &ui.image(root, "Play", Place::at(middle, {84, 84}, picture), "play");
        level.imgLock = &ui.image(root, "Lock", Place::at(middle, {72, 72}, picture), "lock");
        const Vec2 foot{0.5f, 0.0f};
        // Empty until a level is assigned. The box spans x = -86 to -46, and the first star begins
        // at -44, so a wider number box would run into the stars.
        level.levelNumText = &ui.label(root, "Number", Place::at(foot, {40, 34}, {-66, 20}), "",
                                       {.size = 26.0f, .bold = true});
        // Pushed from left to right, so the index is the star's position. The centres are at -31,
        // 0 and 31, with 5 units between the 26-unit stars. They begin as outlines; both sprites
        // are handed over below for switching.
        for (int i = 0; i < 3; ++i) {
          level.stars.push_back(&ui.image(
              root, "Star " + std::to_string(i),
              Place::at(foot, {26, 26}, {static_cast<float>(i - 1) * 31.0f, 24}), "star_empty"));
        }
        level.adsIconObj =
            &ui.image(root, "Ad", Place::at({1.0f, 1.0f}, {36, 36}, {-10, -10}), "ad")
                 .scene_object();
        level.adsIconObj->set_active(false);
        level.starSprite = ui.content().sprite("star");
        level.starSpriteOutline = ui.content().sprite("star_empty");
        level.defaultObjectMaterial = normal;
        level.animObjectMaterial = fading;
      }};
}

// Has the size and anchoring of a level button, so that it fits the same grid, but carries no
// LevelBtn.
engine::Template MakeAddPictureButtonTemplate(UiBuilder& ui) {
  return {"AddPictureBtn", [&ui](engine::SceneObject& root) {
            auto& rect = root.add_component<engine::RectTransform>();
            rect.set_anchors({0.5f, 1.0f}, {0.5f, 1.0f});
            rect.set_pivot({0.5f, 1.0f});
            rect.set_size_delta({200.0f, kLevelButtonHeight - 10.0f});
            auto& frame = root.add_component<engine::UiImage>();
            frame.sprite = ui.content().sprite("button_frame");
            // Themed directly, whereas a level button's frame is handed to its LevelBtn.
            frame.scene_object().add_component<game::ThemedImage>().colorType =
                game::Theme::ColorType::Foreground;
            root.add_component<engine::Animator>();
            // Captures nothing: OwnLevels is looked up at the click, so it need not exist when the
            // button is built.
            root.add_component<engine::Button>().on_click = [] {
              game::OwnLevels::i().AddPictureClicked();
            };
            engine::Text& plus = ui.label(root, "Plus", Place::at({0.5f, 0.5f}, {160, 160}, {0, 6}),
                                          "+", {.size = 120.0f, .bold = true});
            plus.scene_object().add_component<game::ThemedText>();
          }};
}

// One template serves the star count, the premium heading and the player's own pictures. The
// contents for all three are built over each other in the middle, none is hidden here, and each is
// handed to game::Separator.
engine::Template MakeSeparatorTemplate(UiBuilder& ui) {
  return {
      "Separator", [&ui](engine::SceneObject& root) {
        auto& rect = root.add_component<engine::RectTransform>();
        rect.set_anchors({0.5f, 1.0f}, {0.5f, 1.0f});
        rect.set_pivot({0.5f, 1.0f});
        rect.set_size_delta({400.0f, kSeparatorHeight});
        auto& separator = root.add_component<game::Separator>();
        const Vec2 middle{0.5f, 0.5f};
        // Each line runs from its end of the header (as wide as the grid) to the group in the
        // middle.
        for (float side : {-1.0f, 1.0f}) {
          // Each line is anchored to its half of the header and is 110 narrower than it. In the
          // 400-unit header the left half is 200 wide, so the line is 90 wide and, moved 50
          // outwards, spans x = -195 to -105; the right one mirrors it. The widest heading, 196,
          // reaches only 98 either side.
          const Place half{{side < 0 ? 0.0f : 0.5f, 0.5f},
                           {side < 0 ? 0.5f : 1.0f, 0.5f},
                           middle,
                           {-110, 4},
                           {side * 50.0f, 0}};
          auto& line = ui.image(root, side < 0 ? "Line left" : "Line right", half, "divider");
          line.scene_object().add_component<game::ThemedImage>().colorType =
              game::Theme::ColorType::Foreground;
        }
        // The star and its count read as one group between the lines; a count as long as
        // "105/111" shrinks to fit rather than reach them.
        separator.starLockedImage =
            &ui.image(root, "Star locked", Place::at(middle, {34, 34}, {-62, 0}), "star_locked");
        // At exactly the locked star's place, so that changing from one to the other moves
        // nothing.
        separator.starUnlockedImage =
            &ui.image(root, "Star open", Place::at(middle, {34, 34}, {-62, 0}), "star");
        for (engine::UiImage* star : {separator.starLockedImage, separator.starUnlockedImage}) {
          star->scene_object().add_component<game::ThemedImage>().colorType =
              game::Theme::ColorType::Gold;
        }
        separator.starsText = &ui.label(root, "Stars", Place::at(middle, {140, 44}, {29, 0}), "",
                                        {.size = 30.0f, .bold = true});
        // The box starts at x = -41, 4 units right of the star's edge at -45. Left alignment keeps
        // the count against the star whatever its length; centred, a short count would drift away.
        separator.starsText->horizontal = engine::HorizontalAlignment::Left;
        separator.premiumText =
            &ui.localized(root, "Premium", Place::at(middle, {196, 44}), game::LString::PREMIUM,
                          {.size = 30.0f, .bold = true}, game::CASE_TYPE::UPPER);
        separator.ownText =
            &ui.localized(root, "Own", Place::at(middle, {196, 44}), game::LString::MY_PICTURES,
                          {.size = 30.0f, .bold = true}, game::CASE_TYPE::UPPER);
        for (engine::Text* text : {separator.starsText, separator.premiumText, separator.ownText}) {
          text->scene_object().add_component<game::ThemedText>();
        }
      }};
}

}  // namespace shardsight::scene
