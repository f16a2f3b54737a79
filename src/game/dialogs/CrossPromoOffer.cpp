// Offers the cross-promotion panel once a run.
#include "game/dialogs/CrossPromoOffer.hpp"

#include "game/catalogue/Managers.hpp"
#include "game/core/GameController.hpp"
#include "game/dialogs/StorePages.hpp"
#include "game/progress/PlayerManager.hpp"

namespace shardsight::game {

void CrossPromoOffer::on_enable() {
  if (offered || !Managers::PlayerManager().ShowCrossPromoOnNextMenu()) return;
  offered = true;
  // A game with no page to install it from is not offered.
  if (StorePages::Read().crossPromo.empty()) return;
  GameController::i().ShowCrossPromo();
}

}  // namespace shardsight::game
