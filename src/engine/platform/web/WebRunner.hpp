// The browser's frame loop: a WebGL 2 canvas, the page's events, the scene's frames, drawing.
//
// Platform: the web build (emscripten), in any browser with WebGL 2 (phones, tablets, desktops).
// The canvas is laid out by the page (the whole window, whatever its shape); each frame its drawing
// buffer follows its size on screen times devicePixelRatio (at most 2), and the screen's density is
// 160 dpi per pixel of the buffer a CSS pixel, as on Android. Frames follow the display through
// requestAnimationFrame, which browsers pause in hidden tabs; with `manual_frames` they run only
// when step() is called, which is how tests drive the page.
// The scene's first frame, the costliest, is drawn in a task after the one that updates it.
// A run that rests (FramePace.hpp) asks for a display frame only while the scene changes, sleeps
// on a timer until its next change, and else until the page's input, a resize, the page shown
// again or a call from the platform (Services::request_frame) asks for one; a frame that draws
// nothing new leaves the canvas alone, so the browser composites nothing either.
// Going to the background (the tab hidden, the page left) calls on_background and stops the game's
// clock: no frame runs until the page is shown again, and the time away is not counted. A quit
// stops the frames and keeps the last picture. The page takes on the colour the scene clears to
// (the theme's background), so that the page, the browser's bars and the canvas are one. A lost
// WebGL context is waited out and the renderer rebuilt on its return. Limits: one canvas, one
// scene. Depends on emscripten's html5.h and EM_JS, and WebGL 2.
#pragma once

#include "engine/platform/FrameHooks.hpp"
#include "engine/platform/FramePace.hpp"
#include "engine/platform/web/WebInput.hpp"
#include "engine/render/ChangedFrameFilter.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace shardsight::engine {

// What open() throws when the browser offers no WebGL 2, which the page says in its own words.
struct NoWebGl2 : std::runtime_error {
  NoWebGl2() : std::runtime_error("this browser offers no WebGL 2") {}
};

class Scene;
class SceneRenderer;

struct WebRunDesc {
  std::string canvas = "#canvas";       // CSS selector of the canvas element
  std::optional<float> fixed_delta;     // seconds of game time per frame
  std::optional<std::uint64_t> frames;  // quit after this many frames
  bool manual_frames = false;           // frames run only through step()
  // Frames only while something changes; off for runs whose frames are counted.
  bool rests = false;
  std::optional<float> dpi;  // the screen density to report instead of the browser's
  // Called once the frames have stopped for good.
  std::function<void()> on_quit;
};

class WebRunner {
 public:
  explicit WebRunner(WebRunDesc desc);
  ~WebRunner();
  WebRunner(const WebRunner&) = delete;
  WebRunner& operator=(const WebRunner&) = delete;

  // Makes the WebGL 2 context and the renderer and sets the installed platform's screen; throws
  // NoWebGl2 when the browser has none. Call after installing the platform, before building a
  // scene.
  void open();
  // Starts the frames of `scene`, which must outlive the runner's frames; the page hidden or
  // left, and the quit, are the background.
  void start(Scene& scene, FrameHooks hooks = {});
  // Runs up to `frames` frames at once; returns the number of the last frame run.
  std::uint64_t step(int frames);

  bool stopped() const { return stopped_; }
  bool in_background() const { return in_background_; }
  std::uint64_t frame() const;
  // Frames that drew something new.
  std::uint64_t frames_drawn() const { return frames_drawn_; }
  int draw_calls() const;
  // Milliseconds from the page's start to the end of the first drawn frame; 0 before it.
  double first_frame_ms() const { return first_frame_ms_; }

  void go_to_background();
  void come_to_foreground();
  void context_lost() { context_lost_ = true; }
  void context_restored();
  // Something from outside: a display frame at once, even at rest.
  void wake();

 private:
  // One frame at `now_ms` on the page's clock; false once the game has quit.
  bool run_frame(double now_ms);
  // The scene's first frame, its drawing in a task of its own; it asks for the next itself.
  void run_first_frame(double now_ms);
  // The platform's events and the scene's frame; then the frame drawn, false once the game has
  // quit.
  void update_frame(double now_ms);
  bool draw_frame();
  // Asks for the frame after this one as the pace says.
  void schedule();
  void request_frame();
  void fit_canvas();
  void stop();

  WebRunDesc desc_;
  FrameHooks hooks_;
  std::unique_ptr<WebInput> input_;
  std::unique_ptr<ChangedFrameFilter> renderer_;
  std::unique_ptr<SceneRenderer> scene_renderer_;
  Scene* scene_ = nullptr;
  FramePace pace_;
  FramePace::Next next_;
  int context_ = 0;
  double last_ms_ = -1.0;
  double first_frame_ms_ = 0.0;
  std::uint64_t frames_drawn_ = 0;
  long timer_ = 0;               // the rest's timeout, while one is set
  std::string told_background_;  // the clear colour the page last heard of
  bool frame_requested_ = false;
  bool context_lost_ = false;
  bool stopped_ = false;
  bool in_background_ = false;
};

}  // namespace shardsight::engine
