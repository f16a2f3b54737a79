// The desktop frame loop on SDL2: window or offscreen GLES, events, the scene's frames, drawing.
//
// Platform: desktop Linux through SDL2; `headless` renders offscreen through SDL's offscreen
// driver and Mesa, or not at all when no GLES context can be had (then frames still run and
// screenshots are skipped with one line). Limits: one window, one scene. A window paces to the
// display; a headless run with a fixed frame time runs as fast as the machine allows. A run that
// rests (FramePace.hpp) runs frames only while the scene changes and sleeps in SDL's event wait
// between, so that an event wakes it at once; a frame that draws nothing new is not presented.
// Gamepads come and go while a window runs. Depends on SDL2, GLES 3.0 and the engine's scene,
// renderer and input.
#pragma once

#include "engine/platform/FrameHooks.hpp"
#include "engine/platform/FramePace.hpp"
#include "engine/platform/desktop/SdlGamepads.hpp"
#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/ChangedFrameFilter.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace shardsight::engine {

class Scene;

struct RunDesc {
  WindowDesc window;
  std::optional<float> fixed_delta;                  // seconds of game time per frame
  std::optional<std::uint64_t> frames;               // quit after this many frames
  std::map<std::uint64_t, std::string> screenshots;  // frame (from 1) → PNG path
  std::optional<float> dpi;  // the screen density to report instead of the display's
  // Frames only while something changes; off for runs whose frames are counted.
  bool rests = false;
  // A file dropped on the window, between frames.
  std::function<void(const std::string& path)> on_file_dropped;
};

class SdlRunner {
 public:
  explicit SdlRunner(RunDesc desc);
  ~SdlRunner();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  // Makes the window and the renderer, and sets the installed platform's screen; call after
  // installing the platform and before building a scene. The platform must end before the runner,
  // which shuts SDL down.
  void open();
  // Runs frames until the window closes, the game quits or the frame count is reached; focus
  // lost and minimising are the background.
  void run(Scene& scene, const FrameHooks& hooks = {});

  // Draw calls of the last frame drawn; for the benchmarks and the state dump.
  int draw_calls() const;
  bool renders_pixels() const { return window_ != nullptr; }
  // Frames run, and frames that drew something new, since run() began.
  std::uint64_t frames_run() const { return frames_run_; }
  std::uint64_t frames_drawn() const { return frames_drawn_; }

  // Wakes a resting run at once; safe from any thread (it posts an SDL event).
  static void wake();

 private:
  bool poll_events(const FrameHooks& hooks);
  void update_screen();
  // Waits as `next` says, or until an event comes.
  void wait(const FramePace::Next& next) const;
  // The display's frame time, for pacing frames that present nothing.
  double display_frame_seconds() const;

  RunDesc desc_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<ChangedFrameFilter> renderer_;
  std::unique_ptr<SdlGamepads> gamepads_;  // none in a headless run
  bool minimized_ = false;
  std::uint64_t frames_run_ = 0;
  std::uint64_t frames_drawn_ = 0;
};

}  // namespace shardsight::engine
