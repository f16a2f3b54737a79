// Shows the sound-off marker exactly while sounds are off.
#include "game/look/SoundToggle.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/progress/PlayerManager.hpp"

namespace shardsight::game {

// Keeps an image enabled while the SoundsOn setting is false. The image is fetched at creation,
// and changes to the setting are followed between enable and disable.
void SoundToggle::on_create() {
  image = scene_object().get_component<engine::UiImage>();
}

void SoundToggle::on_enable() {
  soundsOnChanged_ = Managers::PlayerManager().SoundsOn.OnChanged.subscribe(
      engine::Callback::of<&SoundToggle::ResetUI>(this));
  // The setting may have changed while this component was not listening.
  ResetUI();
}

void SoundToggle::on_disable() {
  Managers::StopListening(soundsOnChanged_);
}

void SoundToggle::ResetUI() {
  image->set_enabled(!Managers::PlayerManager().SoundsOn.Value());
}

}  // namespace shardsight::game
