// The size and density of the screen the game draws on.
#include "engine/platform/Screen.hpp"

#include <algorithm>

namespace shardsight::engine {

void fit_screen_to_window(Screen& screen, int width, int height) {
  screen.width = std::max(width, 1);
  screen.height = std::max(height, 1);
}

}  // namespace shardsight::engine
