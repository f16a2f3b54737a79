// Assembles the side panels (settings, rating, more stars, cross-promotion, no internet, quit)
// and, above everything, the fade overlay.
#include "scene/GameScene.hpp"

#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/LayerStack.hpp"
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
  engine::LayerStack& layers = *layers_;

  Panel more = panel(ui, layers, "MoreStars", 320, LString::UNLOCK);
  c.moreStarsText =
      &ui.label(more.box, "Message", Place::at(kMiddle, {340, 100}, {0, 10}), "", {.size = 26.0f});
  c.moreStarsText->balanced = true;
  c.moreStarsText->scene_object().add_component<game::ThemedText>();
  icon_button(ui, more.box, "Unlock", Place::at({0.5f, 0}, {84, 84}, {0, 20}), "next",
              [&c] { c.UnlockLevelClicked(); });
  close_button(ui, more.box, [&c] { c.HideMoreStars(); });

  // The offered game's mark in the theme's foreground, as every icon, so it reads on every box.
  Panel promo = panel(ui, layers, "CrossPromo", 400, LString::NEW_IMAGES);
  ui.image(promo.box, "Picture", Place::at(kMiddle, {150, 150}, {0, 15}), "promo")
      .scene_object()
      .add_component<game::ThemedImage>()
      .colorType = Theme::ColorType::Foreground;
  text_button(ui, promo.box, "Install", Place::at({0.5f, 0}, {240, kLeastTap}, {0, 28}),
              LString::INSTALL, [&c] { c.OpenCrossPromoLink(); });
  close_button(ui, promo.box, [&c] { c.DismissCrossPromo(); });

  // Two sentences, so a message under the icon rather than a title.
  Panel offline = panel(ui, layers, "NoInternet", 340, "");
  ui.image(offline.box, "Icon", Place::at({0.5f, 1.0f}, {100, 100}, {0, -36}), "no_internet")
      .scene_object()
      .add_component<game::ThemedImage>()
      .colorType = Theme::ColorType::Foreground;
  engine::Text& unavailable =
      ui.localized(offline.box, "Message", Place::at({0.5f, 0}, {340, 150}, {0, 24}),
                   LString::CURRENTLY_UNAVAILABLE, {.size = 26.0f}, game::CASE_TYPE::UNFORMATTED);
  unavailable.balanced = true;
  unavailable.scene_object().add_component<game::ThemedText>();
  close_button(ui, offline.box, [&c] { c.HideNoInternet(); });

  // The rating panel opens from the settings panel, so it is built after it to draw above it.
  Panel settings = panel(ui, layers, "Settings", 300, LString::SETTINGS);
  // A title of two sentences, each on lines of its own.
  Panel rate = panel(ui, layers, "RateUs", 368, LString::RATE_US, {kTitleWidth, 120});
  auto& rating = rate.root.add_component<game::RateUs>();
  rating.imgStar = {content_.sprite("star"), content_.sprite("star_empty")};
  for (int i = 0; i < 5; ++i) {
    static constexpr void (game::RateUs::*kSetStars[5])() = {
        &game::RateUs::Set1Star, &game::RateUs::Set2Star, &game::RateUs::Set3Star,
        &game::RateUs::Set4Star, &game::RateUs::Set5Star};
    auto choose = kSetStars[i];
    rating.btnStar[i] = &icon_button(
        ui, rate.box, "Star " + std::to_string(i),
        Place::at({0.5f, 0}, {kLeastTap, kLeastTap}, {static_cast<float>(i - 2) * 72.0f, 156}),
        "star_empty", [&rating, choose] { (rating.*choose)(); }, Theme::ColorType::Gold);
  }
  // The thanks and the rate button have places of their own: a star tapped while the thanks
  // show brings the rate button back beside them, never over them. The rate button shows from
  // the start, so that the panel is whole before a star is chosen.
  rating.btnRate =
      &text_button(ui, rate.box, "Rate", Place::at({0.5f, 0}, {200, kLeastTap}, {0, 24}),
                   LString::RATE, [&rating] { rating.Rate(); })
           .scene_object();
  rating.btnClose = &close_button(ui, rate.box, [&rating] { rating.Close(); }).scene_object();
  engine::Text& thanks =
      ui.localized(rate.box, "Thanks", Place::at({0.5f, 0}, {340, 44}, {0, 104}),
                   LString::THANK_YOU, {.size = 30.0f, .bold = true}, game::CASE_TYPE::UNFORMATTED);
  thanks.scene_object().add_component<game::ThemedText>();
  rating.txtThank = &thanks.scene_object();
  rating.txtThank->set_active(false);

  // Opened again after a rating, the panel is a fresh prompt: its close and rate buttons back,
  // the thanks of the last rating gone.
  auto open_rating = [&rating] {
    rating.btnClose->set_active(true);
    rating.txtThank->set_active(false);
    rating.btnRate->set_active(true);
    rating.scene_object().set_active(true);
  };
  const float row = -4.0f;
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
  // Captions name what each icon does, in a row of their own below the icons, at one size.
  std::vector<engine::Text*> captions;
  for (auto [caption, x] : {std::pair{LString::THEME, -112.0f}, std::pair{LString::SOUNDS, 0.0f},
                            std::pair{LString::RATE, 112.0f}}) {
    engine::Text& label =
        ui.localized(settings.box, std::string{caption},
                     Place::at(kMiddle, {108, 40}, {x, row - 72}), caption, {.size = 22.0f});
    label.scene_object().add_component<game::ThemedText>();
    captions.push_back(&label);
  }
  same_size(settings.box, captions);
  close_button(ui, settings.box, [&c] { c.HideSettings(); });

  // The quit question answers the back key wherever the player is, so it draws above every
  // other panel.
  Panel quit = panel(ui, layers, "Quit", 240, LString::QUIT, {kQuestionWidth, kTitleHeight});
  yes_or_no(
      ui, quit.box, [&c] { c.Quit(); }, [&c] { c.HideQuit(); });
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
