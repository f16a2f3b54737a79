// Assembles the side panels (settings, rating, more stars, cross-promotion, no internet, quit)
// and, above everything, the fade overlay.
#include "scene/GameScene.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/core/GameController.hpp"
#include "game/dialogs/RateUs.hpp"
#include "game/localization/LString.hpp"
#include "game/look/SoundToggle.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "scene/PanelParts.hpp"
#include "scene/UiBuilder.hpp"

#include <string_view>

namespace shardsight::scene {

using engine::Vec2;
using game::LString;
using game::Theme;

void GameScene::build_panels(UiBuilder& ui, engine::SceneObject& canvas) {
  game::GameController& c = *controller_;

  Panel more = panel(ui, canvas, "MoreStars", 300, LString::UNLOCK);
  c.moreStarsText =
      &ui.label(more.box, "Message", Place::at(kMiddle, {340, 100}, {0, 4}), "", {.size = 26.0f});
  c.moreStarsText->scene_object().add_component<game::ThemedText>();
  icon_button(ui, more.box, "Unlock", Place::at({0.5f, 0}, {72, 72}, {0, 20}), "next",
              [&c] { c.UnlockLevelClicked(); });
  close_button(ui, more.box, [&c] { c.HideMoreStars(); });

  Panel promo = panel(ui, canvas, "CrossPromo", 380, LString::NEW_IMAGES);
  ui.image(promo.box, "Picture", Place::at(kMiddle, {150, 150}, {0, 6}), "promo");
  text_button(ui, promo.box, "Install", Place::at({0.5f, 0}, {240, 64}, {0, 28}), LString::INSTALL,
              [&c] { c.OpenCrossPromoLink(); });
  close_button(ui, promo.box, [&c] { c.DismissCrossPromo(); });

  // Two sentences, so a message under the icon rather than a title.
  Panel offline = panel(ui, canvas, "NoInternet", 340, "");
  ui.image(offline.box, "Icon", Place::at({0.5f, 1.0f}, {100, 100}, {0, -36}), "no_internet")
      .scene_object()
      .add_component<game::ThemedImage>()
      .colorType = Theme::ColorType::Foreground;
  ui.localized(offline.box, "Message", Place::at({0.5f, 0}, {340, 150}, {0, 24}),
               LString::CURRENTLY_UNAVAILABLE, {.size = 26.0f}, game::CASE_TYPE::UNFORMATTED)
      .scene_object()
      .add_component<game::ThemedText>();
  close_button(ui, offline.box, [&c] { c.HideNoInternet(); });

  // The rating panel opens from the settings panel, so it is built after it to draw above it.
  Panel settings = panel(ui, canvas, "Settings", 300, LString::SETTINGS);
  Panel rate =
      panel(ui, canvas, "RateUs", 400, LString::RATE_US, game::CASE_TYPE::UNFORMATTED, 100);
  auto& rating = rate.root.add_component<game::RateUs>();
  rating.imgStar = {content_.sprite("star"), content_.sprite("star_empty")};
  for (int i = 0; i < 5; ++i) {
    static constexpr void (game::RateUs::*kSetStars[5])() = {
        &game::RateUs::Set1Star, &game::RateUs::Set2Star, &game::RateUs::Set3Star,
        &game::RateUs::Set4Star, &game::RateUs::Set5Star};
    auto choose = kSetStars[i];
    rating.btnStar[i] = &icon_button(
        ui, rate.box, "Star " + std::to_string(i),
        Place::at(kMiddle, {56, 56}, {static_cast<float>(i - 2) * 64.0f, 22}), "star_empty",
        [&rating, choose] { (rating.*choose)(); }, Theme::ColorType::Gold);
  }
  // The thanks and the rate button have places of their own: a star tapped while the thanks
  // show brings the rate button back beside them, never over them.
  rating.btnRate = &text_button(ui, rate.box, "Rate", Place::at({0.5f, 0}, {200, 64}, {0, 30}),
                                LString::RATE, [&rating] { rating.Rate(); })
                        .scene_object();
  rating.btnRate->set_active(false);
  rating.btnClose = &close_button(ui, rate.box, [&rating] { rating.Close(); }).scene_object();
  engine::Text& thanks =
      ui.localized(rate.box, "Thanks", Place::at(kMiddle, {340, 56}, {0, -48}), LString::THANK_YOU,
                   {.size = 30.0f, .bold = true}, game::CASE_TYPE::UNFORMATTED);
  thanks.scene_object().add_component<game::ThemedText>();
  rating.txtThank = &thanks.scene_object();
  rating.txtThank->set_active(false);

  // Opened again after a rating, the panel is a fresh prompt: its close button back, the thanks
  // of the last rating gone, the rate button there while a rating is chosen.
  auto open_rating = [&rating] {
    rating.btnClose->set_active(true);
    rating.txtThank->set_active(false);
    rating.btnRate->set_active(rating.activeStars > 0);
    rating.scene_object().set_active(true);
  };
  const float row = 18.0f;
  // Theme icons are drawn in their theme's colours: only the sprite follows the theme.
  engine::Button& theme =
      ui.button(settings.box, "Theme", Place::at(kMiddle, {84, 84}, {-112, row}), "theme_daylight",
                engine::Color{1.0f}, [] { game::Managers::ThemeManager().NextTheme(); });
  auto& theme_icon = theme.scene_object().add_component<game::ThemedImage>();
  theme_icon.controlColor = false;
  theme_icon.controlSprite = true;
  theme_icon.spriteType = Theme::SpriteType::ThemeIcon;
  engine::Button& sounds =
      icon_button(ui, settings.box, "Sounds", Place::at(kMiddle, {84, 84}, {0, row}), "sound_on",
                  [&c] { c.ToggleSounds(); });
  engine::UiImage& off = ui.image(sounds.scene_object(), "Off", Place::fill(), "sound_off");
  off.raycast_target = false;
  off.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::HeaderButton;
  off.scene_object().add_component<game::SoundToggle>();
  icon_button(ui, settings.box, "Rate", Place::at(kMiddle, {84, 84}, {112, row}), "star",
              open_rating, Theme::ColorType::Gold);
  // Captions name what each icon does, in a row of their own below the icons.
  for (auto [caption, x] : {std::pair{LString::THEME, -112.0f}, std::pair{LString::SOUNDS, 0.0f},
                            std::pair{LString::RATE, 112.0f}}) {
    ui.localized(settings.box, std::string{caption}, Place::at(kMiddle, {108, 40}, {x, row - 72}),
                 caption, {.size = 22.0f})
        .scene_object()
        .add_component<game::ThemedText>();
  }
  close_button(ui, settings.box, [&c] { c.HideSettings(); });

  // The quit question answers the back key wherever the player is, so it draws above every
  // other panel.
  Panel quit = panel(ui, canvas, "Quit", 260, LString::QUIT, game::CASE_TYPE::UNFORMATTED);
  text_button(ui, quit.box, "Yes", Place::at({0.5f, 0}, {150, 64}, {-84, 36}), LString::YES,
              [&c] { c.Quit(); });
  text_button(ui, quit.box, "No", Place::at({0.5f, 0}, {150, 64}, {84, 36}), LString::NO, [&c] {
    c.HideQuit();
  }).cancels = true;
  c.panels = {.moreStars = &more.root,
              .crossPromo = &promo.root,
              .settings = &settings.root,
              .noInternet = &offline.root,
              .quit = &quit.root};

  // Above everything: the overlay the transitions fade, which swallows taps while it shows.
  engine::UiImage& fade = ui.image(canvas, "Fade", Place::fill(), "", {0.03f, 0.03f, 0.06f, 1.0f});
  auto& group = fade.scene_object().add_component<engine::WidgetGroup>();
  group.blocks_input = true;
  fade.scene_object().set_active(false);
  c.fadeGroup = &group;
}

}  // namespace shardsight::scene
