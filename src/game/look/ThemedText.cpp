// Paints its text with a colour of the current theme.
#include "game/look/ThemedText.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/progress/PlayerManager.hpp"

namespace shardsight::game {

// Recolours a text from the current theme whenever the stored theme number changes while the
// component is enabled. The text is fetched at creation, before the first repaint needs it.
void ThemedText::on_create() {
  text = scene_object().get_component<engine::Text>();
}

void ThemedText::on_enable() {
  themeChanged_ = Managers::PlayerManager().ThemeIndex.OnChanged.subscribe(
      engine::Callback::of<&ThemedText::ResetUI>(this));
  // Catches up with a theme chosen while this text was disabled.
  ResetUI();
}

void ThemedText::on_disable() {
  Managers::StopListening(themeChanged_);
}

void ThemedText::ResetUI() {
  text->color = Managers::ThemeManager().CurrentTheme().GetColor(colorType);
}

}  // namespace shardsight::game
