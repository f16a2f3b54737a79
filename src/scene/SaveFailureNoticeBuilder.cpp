// Builds the notice that shows while the progress cannot be saved.
#include "scene/SaveFailureNoticeBuilder.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "game/dialogs/SaveFailureNotice.hpp"
#include "game/localization/LString.hpp"
#include "scene/UiBuilder.hpp"

namespace shardsight::scene {

void build_save_failure_notice(UiBuilder& ui, engine::SceneObject& canvas) {
  engine::SceneObject& holder = ui.rect(canvas, "SaveFailure", Place::fill());
  // Across the foot of the screen, narrow enough for the narrowest phone; the text wraps.
  const Place strip{{0.04f, 0.0f}, {0.96f, 0.0f}, {0.5f, 0.0f}, {0.0f, 56.0f}, {0.0f, 12.0f}};
  engine::UiImage& box = ui.image(holder, "Notice", strip, "panel", {0.08f, 0.08f, 0.1f, 0.86f});
  box.raycast_target = false;
  const Place text{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-24.0f, -8.0f}, {0.0f, 0.0f}};
  // A sentence: its letters as the string table has them.
  ui.localized(box.scene_object(), "Text", text, game::LString::SAVING_FAILS,
               {.size = 19.0f, .color = {1.0f, 0.92f, 0.8f, 1.0f}}, game::CASE_TYPE::UNFORMATTED);
  box.scene_object().set_active(false);
  holder.add_component<game::SaveFailureNotice>().notice = &box.scene_object();
}

}  // namespace shardsight::scene
