// The screen's pixel density, as the platform reports it.
#include "engine/platform/Screen.hpp"

namespace shardsight::engine {
namespace {
float& reported_dpi() {
  static float dpi = 96.0f;
  return dpi;
}
}  // namespace

float screen_dpi() {
  return reported_dpi();
}

void set_screen_dpi(float dpi) {
  reported_dpi() = dpi;
}

}  // namespace shardsight::engine
