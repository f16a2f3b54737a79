// Desktop window and OpenGL ES 3.0 context through SDL2; headless through SDL's offscreen driver.
//
// Platform: Linux desktop (X11 or Wayland through SDL), and no display at all with `headless`,
// where SDL's offscreen driver renders through EGL and Mesa. Limits: one window; high-DPI aware
// (the drawable size, not the window size, is the viewport). Depends on SDL2 and GLES 3.0.
#pragma once

#include <string>

struct SDL_Window;

namespace shardsight::engine {

struct WindowDesc {
  int width = 540;
  int height = 960;
  bool headless = false;
  std::string title = "Shardsight";
};

class SdlWindow {
 public:
  // Throws with SDL's reason when no window or no GLES 3.0 context can be had.
  explicit SdlWindow(const WindowDesc& desc);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Pixels of the drawable area.
  void drawable_size(int& width, int& height) const;
  // Window coordinates (what input events use) per drawable pixel.
  float pixels_per_point() const;
  void present();
  void toggle_fullscreen();
  // Screen density of the display the window is on, when SDL knows it.
  float display_dpi() const;

  SDL_Window* handle() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool headless_ = false;
};

}  // namespace shardsight::engine
