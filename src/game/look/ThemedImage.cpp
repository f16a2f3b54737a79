// Paints its image with a colour of the current theme.
#include "game/look/ThemedImage.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/look/PanelEdge.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/progress/PlayerManager.hpp"

namespace shardsight::game {

// Finds the image once at creation, then follows the theme only while enabled, repainting on each
// change of the stored theme number. ResetUI() needs that image as soon as either control flag is
// set.
void ThemedImage::on_create() {
  image = scene_object().get_component<engine::UiImage>();
}

void ThemedImage::on_enable() {
  themeChanged_ = Managers::PlayerManager().ThemeIndex.OnChanged.subscribe(
      engine::Callback::of<&ThemedImage::ResetUI>(this));
  // The subscription reports only later changes, so this catches up with a theme switched while
  // the object was disabled.
  ResetUI();
}

void ThemedImage::on_disable() {
  Managers::StopListening(themeChanged_);
}

void ThemedImage::ResetUI() {
  const Theme& theme = Managers::ThemeManager().CurrentTheme();
  if (controlColor) {
    image->color =
        edgeOverDim > 0.0f ? PanelEdgeColor(theme, edgeOverDim) : theme.GetColor(colorType);
  }
  if (controlSprite) image->sprite = theme.GetSprite(spriteType);
}

}  // namespace shardsight::game
