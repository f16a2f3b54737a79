// The size and density of the screen the game draws on, kept current by the platform.
#pragma once

namespace shardsight::engine {

struct Screen {
  int width = 540;   // drawable pixels
  int height = 960;  // drawable pixels
  float dpi = 160.0f;
};

// The screen of this run; the platform writes it at start and on every resize.
Screen& screen();

}  // namespace shardsight::engine
