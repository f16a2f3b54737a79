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
  // A landscape window shows the game as a portrait column in its middle: the window's drawable
  // width, and the pixels left of the column. 0 and 0 when the game fills the window.
  int window_width = 0;
  int left = 0;
  // Where the game keeps its controls clear of the device's insets; the picture may run under.
  Insets safe_area{};
};

// The screen of the installed platform (Platform.hpp); its window back end writes it at start and
// on every resize.
Screen& screen();

// The shape, width over height, of the column a landscape window shows.
inline constexpr float column_aspect = 9.0f / 16.0f;

// Sets the game's area inside a window drawable of `width` by `height` pixels: all of it in
// portrait, a centred column of the 9:16 shape in landscape.
void fit_screen_to_window(Screen& screen, int width, int height);

}  // namespace shardsight::engine
