// The header above a pack's buttons.
#include "game/menu/Separator.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/PackData.hpp"
#include "game/progress/PlayerManager.hpp"

namespace shardsight::game {

// Holds the pack by address, so the pack must outlive this header. The object is left inactive
// here, and its texts are first filled by on_enable.
void Separator::Init(const PackData& shown) {
  pack = &shown;
  scene_object().set_active(false);
}

void Separator::on_enable() {
  statusesChanged_ = Managers::PlayerManager().OnLevelStatusesChanged.subscribe(
      engine::Callback::of<&Separator::ResetUI>(this));
  // Until Init has run there is no pack, and ResetUI dereferences it unchecked.
  if (pack) ResetUI();
}

void Separator::on_disable() {
  Managers::StopListening(statusesChanged_);
}

void Separator::ResetUI() {
  // Both paths below set all the labels and images, so a repeated call leaves nothing over from an
  // earlier state.
  ownText->scene_object().set_active(IsOwn(*pack));
  if (IsPremium(*pack) || IsOwn(*pack)) {
    premiumText->scene_object().set_active(IsPremium(*pack));
    starsText->scene_object().set_active(false);
    starLockedImage->scene_object().set_active(false);
    starUnlockedImage->scene_object().set_active(false);
    return;
  }
  premiumText->scene_object().set_active(false);
  starsText->scene_object().set_active(true);
  PlayerManager& player = Managers::PlayerManager();
  const int n = player.GetStarCountUpToPack(*pack);
  const int t = player.GetTargetStars(*pack);
  const bool open = player.IsPackUnlocked(*pack);
  starUnlockedImage->scene_object().set_active(open);
  starLockedImage->scene_object().set_active(!open);
  // With 150 stars won and 200 needed, a closed pack reads "150/200" and an open one just "150".
  starsText->set_text(open ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(t));
}

}  // namespace shardsight::game
