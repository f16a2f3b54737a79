// Assembles the game screen: the picture area, the timer and star row, the buttons, the tutorial
// hand with its trail, the solve effects and the fade overlay's place.
#include "scene/GameScene.hpp"

#include "engine/render/ParticleBurst.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/core/GameController.hpp"
#include "game/core/PictureArea.hpp"
#include "game/localization/LString.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "scene/HudPlaces.hpp"
#include "scene/PanelParts.hpp"
#include "scene/UiBuilder.hpp"

#include <array>

namespace shardsight::scene {

using engine::Vec2;
using game::Theme;

namespace {

// Adds a new ThemedImage on every call and does not look for one already there, so call it once
// for an image.
void themed(engine::UiImage& image, Theme::ColorType slot) {
  image.scene_object().add_component<game::ThemedImage>().colorType = slot;
}

// The same for text. The slot defaults to Text, which is what the timer and the caption take.
void themed(engine::Text& text, Theme::ColorType slot = Theme::ColorType::Text) {
  text.scene_object().add_component<game::ThemedText>().colorType = slot;
}

// Builds the object inactive, so nothing shows until something activates it. The material is
// shared between bursts, while the texture is a bare pointer and relies on the sprite staying
// loaded. The slowest spark has 0.3 of the given speed: a star's burst at 2.0 ranges from 0.6 to
// 2.0, the solve burst at 4.0 from 1.2 to 4.0.
engine::SceneObject& burst(UiBuilder& ui, engine::SceneObject& parent, std::string name,
                           const Place& place, const std::shared_ptr<engine::Material>& material,
                           int count, float speed) {
  engine::SceneObject& object = ui.rect(parent, std::move(name), place);
  auto& sparks = object.add_component<engine::ParticleBurst>();
  sparks.material = material;
  sparks.texture = ui.content().sprite("sparkle").get();
  sparks.count = count;
  sparks.max_speed = speed;
  sparks.min_speed = speed * 0.3f;
  object.set_active(false);
  return object;
}

}  // namespace

// Creates the widgets first, then hands pointers to them to the controller in groups (tutorial,
// result, hud), and last describes the arrangements to PictureArea. It needs controller_,
// effect_material_ and top_bar_, so it must run after build_menu, which makes the bar. The own
// panels come later and can then use picture_area_.
void GameScene::build_game_screen(UiBuilder& ui, engine::SceneObject& canvas,
                                  engine::SceneObject& layout) {
  // The click handlers capture this by reference. That binds to the controller itself and not to
  // the local name, so they stay valid after this function returns, for as long as the controller
  // lives.
  game::GameController& c = *controller_;
  const Vec2 top{0.5f, 1.0f};

  // The picture is fitted into this area, laid out below once the controls around it exist.
  engine::SceneObject& bounds = ui.rect(canvas, "ImageBounds", Place::fill());
  // The bounds hang from the canvas and not from the layout, so they span the whole screen;
  // PictureArea gets the safe area separately below.
  c.imageBounds = bounds.get_component<engine::RectTransform>();

  engine::SceneObject& tutorial =
      ui.rect(layout, "TutorialBounds", Place::at({0.5f, 0.5f}, {300, 300}));

  engine::Button& back =
      ui.button(layout, "Back", Place::at({0, 1}, {kLeastTap, kLeastTap}, {20, -20}), "back",
                engine::Color{1.0f}, [&c] { c.MenuClicked(); });
  themed(*back.scene_object().get_component<engine::UiImage>(), Theme::ColorType::Foreground);

  // A child of the top bar, unlike the back button, so it stays with the bar whichever screen is
  // showing below it.
  engine::Button& settings =
      ui.button(*top_bar_, "Settings", Place::at({1, 1}, {kLeastTap, kLeastTap}, {-20, -20}),
                "settings", engine::Color{1.0f}, [&c] { c.ShowSettings(); });
  themed(*settings.scene_object().get_component<engine::UiImage>(), Theme::ColorType::Foreground);
  c.objSettingsAndroid = &settings.scene_object();
  // The other platform's settings button: the same control, kept hidden here.
  engine::Button& settings_other =
      ui.button(layout, "Settings (other)", Place::at({0, 0}, {64, 64}, {20, 20}), "settings",
                engine::Color{1.0f}, [&c] { c.ShowSettings(); });
  c.objSettingsButton = &settings_other.scene_object();

  // The timer belongs to the star row, so that both leave with the level.
  const Place star_row = Place::at(top, {220, 120}, {0, -20});
  engine::SceneObject& row = ui.rect(layout, "ResultStars", star_row);
  // Stretched to the row's width and 48 high, starting 8 below its top, so it takes the upper half
  // of the 120-unit row and leaves the lower half to the stars.
  engine::Text& timer = ui.label(row, "Timer", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 48}, {0, -8}},
                                 "0′ 00″", {.size = 34.0f, .bold = true});
  themed(timer);
  std::array<engine::SceneObject*, 3> stars{};
  std::array<engine::SceneObject*, 3> star_effects{};
  for (int i = 0; i < 3; ++i) {
    // i - 1 runs over -1, 0 and 1, which centres the stars at x = -56, 0 and 56. At 48 across, 8
    // units stay free between neighbours.
    const Place place = Place::at({0.5f, 0.0f}, {48, 48}, {static_cast<float>(i - 1) * 56.0f, 8});
    engine::UiImage& star = ui.image(row, "Star " + std::to_string(i), place, "star");
    themed(star, Theme::ColorType::Gold);
    star.scene_object().add_component<engine::Animator>();
    stars[i] = &star.scene_object();
    // The burst is a sibling of its star at the same place, so it can be switched on and off
    // separately, yet hiding the row hides both. Index i means the same star in both arrays.
    star_effects[i] =
        &burst(ui, row, "Star effect " + std::to_string(i), place, effect_material_, 14, 2.0f);
  }

  engine::SceneObject& solve_effect = burst(
      ui, layout, "Solve effect", Place::at({0.5f, 0.5f}, {10, 10}), effect_material_, 40, 4.0f);

  engine::UiImage& hand =
      ui.image(layout, "TutorialHand", Place::at({0.5f, 0.5f}, {96, 96}), "hand");
  // Without this the hand would catch the touches meant for the picture beneath it.
  hand.raycast_target = false;
  themed(hand, Theme::ColorType::TutorialHand);
  auto& trail = hand.scene_object().add_component<engine::TrailRenderer>();
  trail.start_width = 0.25f;
  trail.end_width = 0.05f;
  trail.lifetime = 0.4f;
  hand.scene_object().set_active(false);
  // The last part of the build copies tutorialTrail from here to the theme manager, so this must
  // be filled in before that part runs.
  c.tutorial = {.tutorialBounds = tutorial.get_component<engine::RectTransform>(),
                .tutorialHand = &hand,
                .tutorialTrail = &trail};

  const Place caption_place = Place::at({0.5f, 0.0f}, {420, 70}, {0, 172});
  engine::Text& caption = ui.localized(layout, "Result", caption_place, game::LString::WELL_DONE,
                                       {.size = 48.0f, .bold = true}, game::CASE_TYPE::UNFORMATTED);
  themed(caption);

  // The button spans x = -48 to 48. Next, 150 wide and centred at 135, starts at 60, which leaves
  // 12 units between them.
  const Place menu_place = Place::at({0.5f, 0}, {96, 96}, {0, 48});
  engine::Button& menu = ui.button(layout, "MenuButton", menu_place, "menu", engine::Color{1.0f},
                                   [&c] { c.MenuClicked(); });
  themed(*menu.scene_object().get_component<engine::UiImage>(), Theme::ColorType::HeaderButton);
  // On to the next level, right beside the menu button.
  engine::Button& next = text_button(ui, layout, "Next", kBesideMenu.above, game::LString::NEXT,
                                     [&c] { c.NextClicked(); });

  // The whole struct is replaced, so a member not named here goes back to its default. The star
  // effects and the star sounds are both in star order, left to right.
  c.result = {
      .objEffect = &solve_effect,
      .starEffects = star_effects,
      .resultText = &caption,
      .btnMenu = &menu.scene_object(),
      .btnNext = &next.scene_object(),
      .sndSolve = content_.sound("solve"),
      .sndWin = content_.sound("win"),
      .sndStar = {content_.sound("star1"), content_.sound("star2"), content_.sound("star3")}};

  engine::Button& help = ui.button(layout, "Help", Place::at({1, 0}, {64, 64}, {-20, 20}), "help",
                                   engine::Color{1.0f}, [&c] { c.HelpClicked(); });
  c.hud = {.btnBack = &back.scene_object(),
           .btnHelp = &help.scene_object(),
           .objResultStars = &row,
           .objStar = stars,
           .levelDurationText = &timer};

  // In landscape the star row stands in a column on the left, the result in one on the right.
  auto& area = bounds.add_component<game::PictureArea>();
  picture_area_ = &area;
  // The layout's rectangle carries the device's insets, which the canvas-wide bounds ignore.
  area.safeArea = layout.get_component<engine::RectTransform>();
  for (engine::SceneObject* corner : {&back.scene_object(), &settings.scene_object()}) {
    area.corners.push_back(corner->get_component<engine::RectTransform>());
  }
  // `above` is the upright place and `beside` the landscape one. The upright places are the same
  // constants the widgets were built with; change one only through its constant, or the two would
  // disagree. `result` marks what belongs to the finished level.
  auto part = [](engine::SceneObject& object, const Place& above, const Place& beside,
                 bool result) {
    return game::PictureArea::Part{object.get_component<engine::RectTransform>(), above, beside,
                                   result};
  };
  // Heights count from the screen's middle. In the right column the caption, 110 high at 98, spans
  // 43 to 153, and the menu button, 96 high at -21, spans -69 to 27, so 16 units part them. Next
  // is centred below at -119. Resizing one means moving the others.
  area.parts = {
      part(row, star_row, in_column(Column::Left, {200, 120}, 0), false),
      part(caption.scene_object(), caption_place, in_column(Column::Right, {200, 110}, 98), true),
      part(menu.scene_object(), menu_place, in_column(Column::Right, {96, 96}, -21), true),
      part(next.scene_object(), kBesideMenu.above, kBesideMenu.beside, true)};
}

}  // namespace shardsight::scene
