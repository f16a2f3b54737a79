// The rating panel.
#include "game/dialogs/RateUs.hpp"

#include "engine/platform/Services.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/look/CommonScript.hpp"

#include <stdexcept>

namespace shardsight::game {
namespace {
// The game's own store page.
constexpr const char* kStoreLink = "market://details?id=" SHARDSIGHT_PACKAGE_ID;
}  // namespace

// Runs with 0 on creation and with 1 to 5 from the star buttons, redrawing the whole row each
// time.
void RateUs::SetStars(int cnt) {
  activeStars = cnt;
  for (int i = 0; i < 5; ++i) {
    engine::SceneObject& star = btnStar[i]->scene_object();
    auto* image = star.get_component<engine::UiImage>();
    if (!image) throw std::logic_error("the star button '" + star.name() + "' has no image");
    // With cnt 3, stars 0 to 2 get the chosen picture and stars 3 and 4 the other.
    image->sprite = imgStar[i < cnt ? 0 : 1];
  }
  // A count of 0 leaves the button's state as it was.
  if (cnt > 0) btnRate->set_active(true);
}

void RateUs::Rate() {
  if (activeStars < 4) {
    start_routine(ThenkYa());
  } else {
    engine::services().open_url(kStoreLink);
    Close();
  }
}

// Both buttons go before the wait, so neither can be pressed during the two seconds.
engine::Routine RateUs::ThenkYa() {
  btnClose->set_active(false);
  btnRate->set_active(false);
  txtThank->set_active(true);
  co_await engine::wait_seconds(2.0f);
  Close();
}

void RateUs::Close() {
  // Sends the current count, 0 if no star was chosen.
  CommonScript::i().CustomAnal("Rate Us", {{"stars", activeStars}});
  scene_object().set_active(false);
}

}  // namespace shardsight::game
