// Desktop window and OpenGL ES 3.0 context through SDL2.
#include "engine/platform/desktop/SdlWindow.hpp"

#include "engine/Log.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace shardsight::engine {

SdlWindow::SdlWindow(const WindowDesc& desc) : headless_(desc.headless) {
  if (desc.headless) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string{"cannot start SDL video: "} + SDL_GetError());
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The renderer draws straight into the window: its depth buffer and its 4x multisampling.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!desc.headless) flags |= SDL_WINDOW_RESIZABLE;
  for (const int samples : {4, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               desc.width, desc.height, flags);
    if (!window_) {
      if (samples > 0) continue;
      const std::string reason = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("cannot open a window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    const std::string reason = SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (samples == 0) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw std::runtime_error("cannot create an OpenGL ES 3.0 context: " + reason);
    }
    log_info("render", "no multisampled window here (" + reason + "); drawing without it");
  }
  SDL_GL_SetSwapInterval(desc.headless ? 0 : 1);
}

SdlWindow::~SdlWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::drawable_size(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

float SdlWindow::pixels_per_point() const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  return w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

void SdlWindow::present() {
  SDL_GL_SwapWindow(window_);
  // Offscreen, the window is a pbuffer whose swap does nothing: without a flush Mesa keeps every
  // frame's work (and its vertex buffers) queued, and the run's memory grows frame by frame.
  if (headless_) glFlush();
}

void SdlWindow::toggle_fullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

float SdlWindow::display_dpi() const {
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(window_);
  // A desktop's pixels are counted from 96 dpi, a phone's from 160: a display of 96 dpi shows a
  // point in one pixel, as a browser on it shows a CSS pixel.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    return ddpi * 160.0f / 96.0f;
  }
  return 160.0f;
}

}  // namespace shardsight::engine
