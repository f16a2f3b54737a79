// The desktop frame loop on SDL2: window or offscreen GLES, events, the scene's frames, drawing.
//
// Platform: desktop Linux through SDL2; `headless` renders offscreen through SDL's offscreen
// driver and Mesa, or not at all when no GLES context can be had (then frames still run and
// screenshots are skipped with one line). Limits: one window, one scene. A window paces to the
// display; a headless run with a fixed frame time runs as fast as the machine allows.
// Depends on SDL2, GLES 3.0 and the engine's scene, renderer and input.
#pragma once

#include "engine/platform/desktop/SdlWindow.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace shardsight::engine {

class Scene;
class Renderer;

struct RunDesc {
  WindowDesc window;
  std::optional<float> fixed_delta;                  // seconds of game time per frame
  std::optional<std::uint64_t> frames;               // quit after this many frames
  std::map<std::uint64_t, std::string> screenshots;  // frame (from 1) → PNG path
  // Called at the start of each frame after the platform's events, before the scene's frame.
  std::function<void(std::uint64_t frame)> before_frame;
  // Called when the game goes to the background (minimised, focus lost) and once at the end.
  std::function<void()> on_background;
};

class SdlRunner {
 public:
  explicit SdlRunner(RunDesc desc);
  ~SdlRunner();
  SdlRunner(const SdlRunner&) = delete;
  SdlRunner& operator=(const SdlRunner&) = delete;

  // Makes the window and the renderer, and sets the screen's size; call before building a scene.
  void open();
  // Runs frames until the window closes, the game quits or the frame count is reached.
  void run(Scene& scene);

  // Draw calls of the last frame; for the benchmarks and the state dump.
  int draw_calls() const;
  bool renders_pixels() const { return window_ != nullptr; }

 private:
  bool poll_events();
  void update_screen();

  RunDesc desc_;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<Renderer> renderer_;
  bool minimized_ = false;
};

}  // namespace shardsight::engine
