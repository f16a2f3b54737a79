// Gives the text label on its object the text of a string id in the player's language, once.
#include "game/localization/SetLocalizedText.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/TextTarget.hpp"
#include "game/localization/LocalizationManager.hpp"

#include <stdexcept>

namespace shardsight::game {

void SetLocalizedText::LocalizeText() {
  auto* label = scene_object().get_component<engine::TextTarget>();
  if (!label) throw std::runtime_error("no text label to localise with \"" + StringID + "\"");
  LocalizationManager& localization = LocalizationManager::i();
  label->set_text(
      StyleLocalizedText(localization.GetText(StringID), caseType, localization.CurrentLanguage()));
}

}  // namespace shardsight::game
