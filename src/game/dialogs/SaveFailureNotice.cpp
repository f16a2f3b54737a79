// A small notice on screen for as long as the player's progress cannot be saved.
#include "game/dialogs/SaveFailureNotice.hpp"

#include "engine/platform/PreferenceStore.hpp"
#include "engine/scene/SceneObject.hpp"

namespace shardsight::game {

void SaveFailureNotice::on_update() {
  const bool failing = engine::preferences().saving_fails();
  if (notice->active_self() != failing) notice->set_active(failing);
}

}  // namespace shardsight::game
