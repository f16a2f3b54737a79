// Offers the cross-promotion panel once a run, when the menu comes back after the player earned
// the offer (the last free pack opened, or every free pack completed), if the content names a
// page of the game it offers.
#pragma once

#include "engine/scene/Component.hpp"

namespace shardsight::game {

// On the level menu's object, so that it hears every return to the menu.
class CrossPromoOffer : public engine::Component {
 protected:
  void on_enable() override;

 private:
  // Set once the offer came due; stays set for the run.
  bool offered = false;
};

}  // namespace shardsight::game
