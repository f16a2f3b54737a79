// The size and density of the screen the game draws on.
#include "engine/platform/Screen.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::engine {

void fit_screen_to_window(Screen& screen, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  screen.height = height;
  if (width > height) {
    // As the best landscape ports of portrait games do: a full-height column, the rest the
    // theme's background, rather than a stretched or tiny picture.
    screen.width = std::clamp(static_cast<int>(std::lround(height * column_aspect)), 1, width);
    screen.window_width = width;
    screen.left = (width - screen.width) / 2;
  } else {
    screen.width = width;
    screen.window_width = 0;
    screen.left = 0;
  }
}

}  // namespace shardsight::engine
