// Keeps the UI drag threshold the same physical distance on every screen density.
#include "game/input/AdaptingEventSystemDragThreshold.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/scene/SceneObject.hpp"

#include <cmath>
#include <string>

namespace shardsight::game {
namespace {

// Exactly halfway goes to the even neighbour, whatever rounding mode the FPU is in.
float round_half_to_even(float value) {
  const float lower = std::floor(value);
  const float rest = value - lower;
  if (rest > 0.5f) return lower + 1.0f;
  if (rest < 0.5f) return lower;
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

}  // namespace

void AdaptingEventSystemDragThreshold::on_create() {
  if (runOnCreate) UpdatePixelDrag(engine::screen().dpi);
}

void AdaptingEventSystemDragThreshold::Reset() {
  referenceDPI = 100;
  referencePixelDrag = 8;
  runOnCreate = true;
  eventSystem = scene_object().get_component<engine::EventSystem>();
}

void AdaptingEventSystemDragThreshold::UpdatePixelDrag(float screenDpi) {
  if (!eventSystem) {
    engine::log_warning(scene_object().name(),
                        "Trying to set pixel drag for adapting to screen dpi, but there is no "
                        "event system assigned to the script");
    return;
  }
  if (referenceDPI <= 0) {
    engine::log_warning(scene_object().name(),
                        "referenceDPI is " + std::to_string(referenceDPI) +
                            ", not a positive density; the drag threshold stays as it is");
    return;
  }
  const float ratio = screenDpi / static_cast<float>(referenceDPI);
  const float pixels = referencePixelDrag * ratio;
  // Beyond this an int cannot hold the threshold (and NaN compares false).
  if (!(std::fabs(pixels) < 2.0e9f)) {
    engine::log_warning(scene_object().name(), "a screen density of " + std::to_string(screenDpi) +
                                                   " dpi gives no usable drag threshold");
    return;
  }
  eventSystem->pixel_drag_threshold = static_cast<int>(round_half_to_even(pixels));
}

}  // namespace shardsight::game
