// An offscreen GLES 3.0 window and the game's renderer on it, as a headless run of the game has.
#include "bench/OffscreenGles.hpp"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <stdexcept>
#include <string>

namespace shardsight::bench {

OffscreenGles::OffscreenGles(int width, int height) : width_(width), height_(height) {
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    throw std::runtime_error(std::string{"cannot start SDL: "} + SDL_GetError());
  }
  window_ = std::make_unique<engine::SdlWindow>(
      engine::WindowDesc{.width = width, .height = height, .headless = true, .title = "bench"});
  renderer_ = std::make_unique<engine::GlesRenderer>();
}

OffscreenGles::~OffscreenGles() {
  renderer_.reset();
  window_.reset();
  SDL_Quit();
}

void OffscreenGles::present() {
  window_->present();
  glFinish();
}

void OffscreenGles::empty_frame() {
  renderer_->begin_frame(width_, height_, {0.0f, 0.0f, 0.0f, 1.0f});
  renderer_->end_frame();
  present();
}

}  // namespace shardsight::bench
