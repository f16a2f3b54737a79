// The desktop frame loop on SDL2.
#include "engine/platform/desktop/SdlRunner.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/desktop/SdlInput.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/scene/Scene.hpp"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

namespace shardsight::engine {

SdlRunner::SdlRunner(RunDesc desc) : desc_(std::move(desc)) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(std::string{"cannot start SDL: "} + SDL_GetError());
  }
}

SdlRunner::~SdlRunner() {
  renderer_.reset();
  window_.reset();
  SDL_Quit();
}

void SdlRunner::open() {
  try {
    window_ = std::make_unique<SdlWindow>(desc_.window);
    renderer_ = std::make_unique<GlesRenderer>();
  } catch (const std::exception& e) {
    if (!desc_.window.headless) throw;
    log_info("render", std::string{e.what()} + "; running without drawing");
    renderer_.reset();
    window_.reset();
    renderer_ = std::make_unique<NullRenderer>();
  }
  if (desc_.dpi) {
    screen().dpi = *desc_.dpi;
  } else if (desc_.window.headless) {
    // No display to ask: the default window, 540 by 960, is then a phone of the reference shape
    // at half the resolution of a 1080 by 1920 one, 360 by 640 dp.
    screen().dpi = 240.0f;
  } else if (window_) {
    screen().dpi = window_->display_dpi();
  }
  update_screen();
}

void SdlRunner::update_screen() {
  int width = desc_.window.width, height = desc_.window.height;
  if (window_) window_->drawable_size(width, height);
  fit_screen_to_window(screen(), width, height);
  input().set_window_size(screen().width, screen().height);
}

bool SdlRunner::poll_events(const FrameHooks& hooks) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT) {
      switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          update_screen();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimized_ = true;
          if (hooks.on_background) hooks.on_background();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (hooks.on_background) hooks.on_background();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          minimized_ = false;
          break;
        default:
          break;
      }
      continue;
    }
    if (event.type == SDL_DROPFILE) {
      const std::string path = event.drop.file ? event.drop.file : "";
      SDL_free(event.drop.file);
      if (desc_.on_file_dropped && !path.empty()) desc_.on_file_dropped(path);
      continue;
    }
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && window_) {
      window_->toggle_fullscreen();
      continue;
    }
    feed_sdl_event(event, input(), window_ ? window_->handle() : nullptr);
  }
  return true;
}

void SdlRunner::run(Scene& scene, const FrameHooks& hooks) {
  scene.time().set_fixed_delta(desc_.fixed_delta);
  SceneRenderer scene_renderer;
  Uint64 last = SDL_GetPerformanceCounter();
  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  bool screenshot_skipped_said = false;
  for (;;) {
    input().begin_frame();
    if (!poll_events(hooks)) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    // A long stall (a debugger, a slow disk) must not throw the animations far ahead.
    const float real = std::min(static_cast<float>((now - last) / ticks_per_second), 0.1f);
    last = now;
    if (minimized_) {
      SDL_Delay(50);  // the clock stays still while nobody can see the game
      continue;
    }
    const std::uint64_t frame = scene.time().frame() + 1;
    if (hooks.before_frame) hooks.before_frame(frame);
    scene.frame(real);
    const auto shot = desc_.screenshots.find(frame);
    if (shot != desc_.screenshots.end()) renderer_->keep_next_frame();
    scene_renderer.render(scene, *renderer_);
    if (shot != desc_.screenshots.end()) {
      if (std::optional<Image> image = renderer_->read_frame()) {
        image->save_png(shot->second);
      } else if (!screenshot_skipped_said) {
        log_warning("screenshot", "nothing is drawn in this run, so no screenshot is saved");
        screenshot_skipped_said = true;
      }
    }
    if (window_) window_->present();
    if (services().quit_requested()) break;
    if (desc_.frames && frame >= *desc_.frames) break;
  }
  if (hooks.on_background) hooks.on_background();
}

int SdlRunner::draw_calls() const {
  return renderer_ ? renderer_->draw_calls() : 0;
}

}  // namespace shardsight::engine
