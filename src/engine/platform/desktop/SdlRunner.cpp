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
#include <cmath>
#include <stdexcept>

namespace shardsight::engine {

// Drives the game: each turn of run() waits as the pace asks, empties SDL's event queue into
// Input, advances the scene, draws it through a filter for unchanged frames and presents what
// passed. open() has to come before run(), which uses the renderer unchecked. The window may be
// missing in a headless run, so its uses are guarded. poll_events() and run() share minimized_,
// which stops the scene while events are still read. Only events and timers start here; SdlWindow
// starts SDL's video itself.
SdlRunner::SdlRunner(RunDesc desc) : desc_(std::move(desc)) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    throw std::runtime_error(std::string{"cannot start SDL: "} + SDL_GetError());
  }
}

// The body resets these by hand because members are destroyed only after it, when SDL has already
// quit. The renderer goes before the window, which owns the GLES context.
SdlRunner::~SdlRunner() {
  gamepads_.reset();
  renderer_.reset();
  window_.reset();
  SDL_Quit();
}

void SdlRunner::open() {
  try {
    window_ = std::make_unique<SdlWindow>(desc_.window);
    renderer_ = std::make_unique<ChangedFrameFilter>(std::make_unique<GlesRenderer>());
  } catch (const std::exception& e) {
    // A run with a window cannot do without one, so the error goes on to the caller. A headless
    // run drops whatever was made before the failure and goes on with a renderer that draws
    // nothing.
    if (!desc_.window.headless) throw;
    log_info("render", std::string{e.what()} + "; running without drawing");
    renderer_.reset();
    window_.reset();
    renderer_ = std::make_unique<ChangedFrameFilter>(std::make_unique<NullRenderer>());
  }
  // A headless run takes its input from a script alone, whatever is plugged into the machine.
  if (!desc_.window.headless) gamepads_ = std::make_unique<SdlGamepads>();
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

// The size asked for stands when there is no window; otherwise the drawable size in pixels
// replaces it. Input takes its size from the fitted screen, and feed_sdl_event scales the mouse by
// it.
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
          // Minimising can also take the focus away, and run() calls this hook once more at its
          // end, so it must bear being called several times.
          if (hooks.on_background) hooks.on_background();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The keys let go elsewhere would otherwise stay held here.
          input().release_keys();
          if (hooks.on_background) hooks.on_background();
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          minimized_ = false;
          renderer_->pass_next_frame();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          renderer_->pass_next_frame();
          break;
        default:
          break;
      }
      continue;
    }
    if (event.type == SDL_USEREVENT) continue;  // wake() asked for a frame
    if (event.type == SDL_DROPFILE) {
      // SDL leaves the string to the receiver, so it is copied before it is freed and the callback
      // gets the copy.
      const std::string path = event.drop.file ? event.drop.file : "";
      SDL_free(event.drop.file);
      if (desc_.on_file_dropped && !path.empty()) desc_.on_file_dropped(path);
      continue;
    }
    if (gamepads_ && gamepads_->handle(event, input())) continue;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && window_) {
      window_->toggle_fullscreen();
      continue;
    }
    feed_sdl_event(event, input(), window_ ? window_->handle() : nullptr);
  }
  return true;
}

void SdlRunner::wake() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

void SdlRunner::wait(const FramePace::Next& next) const {
  switch (next.wait) {
    case FramePace::Wait::NextFrame:
      break;
    case FramePace::Wait::Seconds:
      // A millisecond over, so that the frame comes after what the scene waits for, not before.
      if (next.seconds > 0.0) {
        // For 0.0105 seconds this waits 11 + 1 = 12 milliseconds. The null event leaves whatever
        // arrives in the queue for poll_events().
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(next.seconds * 1000.0)) + 1);
      }
      break;
    case FramePace::Wait::Outside:
      SDL_WaitEvent(nullptr);
      break;
  }
}

// Falls back to 60 frames a second without a window, or when SDL cannot tell the rate, which it
// reports as 0.
double SdlRunner::display_frame_seconds() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_->handle()) : -1;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 1.0 / 60.0;
  }
  return 1.0 / mode.refresh_rate;
}

void SdlRunner::run(Scene& scene, const FrameHooks& hooks) {
  scene.time().set_fixed_delta(desc_.fixed_delta);
  SceneRenderer scene_renderer;
  FramePace pace(desc_.rests);
  FramePace::Next next;
  const double ticks_per_second = static_cast<double>(SDL_GetPerformanceFrequency());
  Uint64 last = SDL_GetPerformanceCounter();
  bool screenshot_skipped_said = false;
  frames_run_ = frames_drawn_ = 0;
  for (;;) {
    wait(next);
    // Comes before the polling, so that the events read next belong to the frame about to run.
    input().begin_frame();
    if (!poll_events(hooks)) break;
    const Uint64 now = SDL_GetPerformanceCounter();
    const float real = pace.frame_seconds(static_cast<double>(now - last) / ticks_per_second);
    // Updated before the minimised check, so that time spent hidden does not pile up into the
    // first visible frame.
    last = now;
    if (minimized_) {
      // The clock stays still while nobody can see the game.
      next = pace.after_frame(false, kNoChange, 1.0f);
      // A run that does not rest would otherwise spin while hidden; this holds it to about 20
      // turns a second.
      if (!pace.rests()) SDL_Delay(50);
      continue;
    }
    // The number of the frame about to run: 1 for a new scene, matching the keys of the
    // screenshots.
    const std::uint64_t frame = scene.time().frame() + 1;
    if (hooks.before_frame) hooks.before_frame(frame);
    scene.frame(real);
    ++frames_run_;
    const auto shot = desc_.screenshots.find(frame);
    // The request precedes the drawing, and the image is read back before present() swaps the
    // buffers.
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
    const bool drew = renderer_->passed();
    if (drew) {
      ++frames_drawn_;
      if (window_) window_->present();
    }
    if (services().quit_requested()) break;
    // Checked after the frame, so a limit of 3 runs frames 1 to 3 of a new scene. Frames the scene
    // ran earlier count towards it.
    if (desc_.frames && frame >= *desc_.frames) break;
    next = pace.after_frame(drew, scene.next_change(), scene.time().time_scale());
    // A window keeps to the display's pace by presenting; a frame that presents nothing waits
    // out its time instead.
    if (!drew && next.wait == FramePace::Wait::NextFrame && window_ && !desc_.window.headless) {
      const double spent =
          static_cast<double>(SDL_GetPerformanceCounter() - now) / ticks_per_second;
      // At 60 Hz a frame that took 4 ms leaves about 12.7 ms to wait. One that overran gives 0,
      // and wait() returns at once.
      next = {FramePace::Wait::Seconds, std::max(0.0, display_frame_seconds() - spent)};
    }
  }
  // Each way out of the loop ends here, so leaving the game counts as going to the background.
  if (hooks.on_background) hooks.on_background();
}

int SdlRunner::draw_calls() const {
  return renderer_ ? renderer_->draw_calls() : 0;
}

}  // namespace shardsight::engine
