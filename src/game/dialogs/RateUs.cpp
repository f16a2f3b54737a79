// The rating panel.
#include "game/dialogs/RateUs.hpp"

#include "engine/platform/Services.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/dialogs/StorePages.hpp"
#include "game/look/CommonScript.hpp"

#include <stdexcept>
#include <string>

namespace shardsight::game {

// Keeps the chosen rating and acts on it: choosing stars stores the count and repaints the row,
// and Rate() then opens the rating page or runs the timed thank-you. Both paths end in Close(),
// which reports activeStars and hides the panel.
void RateUs::SetStars(int cnt) {
  activeStars = cnt;
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject& star = btnStar[i]->scene_object();
    auto* image = star.get_component<engine::UiImage>();
    if (!image) throw std::logic_error("the star button '" + star.name() + "' has no image");
    // With cnt 3, buttons 0 to 2 take sprite 0 and buttons 3 and 4 take sprite 1.
    image->sprite = imgStar[i < cnt ? 0 : 1];
  }
  if (cnt > 0) btnRate->set_active(true);
}

void RateUs::Rate() {
  if (activeStars >= 4) {
    // Without a page to rate the game on, a high rating is thanked like any other.
    const std::string page = StorePages::Read().rate;
    if (!page.empty()) {
      engine::services().open_url(page);
      Close();
      return;
    }
  }
  start_routine(ThenkYa());
}

engine::Routine RateUs::ThenkYa() {
  // Both buttons go before the wait, so neither can be pressed during the two seconds.
  btnClose->set_active(false);
  btnRate->set_active(false);
  txtThank->set_active(true);
  co_await engine::wait_seconds(2.0f);
  Close();
}

void RateUs::Close() {
  CommonScript::i().CustomAnal("Rate Us", {{"stars", activeStars}});
  scene_object().set_active(false);
}

}  // namespace shardsight::game
