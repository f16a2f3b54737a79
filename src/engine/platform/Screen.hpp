// The size and density of the screen the game draws on, kept current by the platform.
#pragma once

namespace shardsight::engine {

// Pixels at each edge of the game's area that a notch, rounded corners or a gesture bar cover.
struct Insets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct Screen {
  int width = 540;   // the game's drawable pixels
  int height = 960;  // drawable pixels
  float dpi = 160.0f;
  // Where the game keeps its controls clear of the device's insets; the picture may run under.
  Insets safe_area{};
};

// The screen of the installed platform (Platform.hpp); its window back end writes it at start and
// on every resize.
Screen& screen();

// Sets the game's area to a window drawable of `width` by `height` pixels: all of it, whatever
// its shape (the layout makes use of every shape).
void fit_screen_to_window(Screen& screen, int width, int height);

}  // namespace shardsight::engine
