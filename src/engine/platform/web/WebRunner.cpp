// The browser's frame loop.
#include "engine/platform/web/WebRunner.hpp"

#include "engine/Log.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Services.hpp"
#include "engine/platform/web/WebTasks.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/scene/Scene.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace shardsight::engine {
namespace {

WebRunner*& current() {
  static WebRunner* running = nullptr;
  return running;
}

// Sizes the canvas's drawing buffer to its size on screen in device pixels, at most two a CSS
// pixel; returns width * 65536 + height, and the pixels per CSS pixel through `ratio`. Past two,
// denser screens show no sharper shards (the edges are multisampled) but cost the square of it
// in pixels to fill: a phone at 2.625 draws 1.7 times the pixels of one at 2.
// clang-format off
EM_JS(int, web_canvas_fit, (const char* selector, double* ratio), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const dpr = Math.min(window.devicePixelRatio || 1, 2);
  const width = Math.max(1, Math.min(8192, Math.round(canvas.clientWidth * dpr)));
  const height = Math.max(1, Math.min(8192, Math.round(canvas.clientHeight * dpr)));
  if (canvas.width != width) canvas.width = width;
  if (canvas.height != height) canvas.height = height;
  HEAPF64[ratio >> 3] = dpr;
  return width * 65536 + height;
});
// clang-format on

// The part of the canvas that the device's notch and gesture bar cover (CSS env(safe-area-inset-*),
// seen through an element that pads itself by them), in drawable pixels, into `insets`: left, top,
// right, bottom.
// clang-format off
EM_JS(void, web_safe_area, (const char* selector, int* insets), {
  let probe = document.getElementById("safe-area-probe");
  if (!probe) {
    probe = document.createElement("div");
    probe.id = "safe-area-probe";
    probe.style.cssText = "position:fixed;inset:0;visibility:hidden;pointer-events:none;" +
      "padding:env(safe-area-inset-top) env(safe-area-inset-right) " +
      "env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  const element = document.querySelector(UTF8ToString(selector));
  const canvas = element.getBoundingClientRect();
  const dpr = element.width / Math.max(1, element.clientWidth);  // the drawing buffer's own ratio
  const inside = (inset, from) => Math.round(Math.max(0, parseFloat(inset) - from) * dpr);
  HEAP32[(insets >> 2) + 0] = inside(style.paddingLeft, canvas.left);
  HEAP32[(insets >> 2) + 1] = inside(style.paddingTop, canvas.top);
  HEAP32[(insets >> 2) + 2] = inside(style.paddingRight, window.innerWidth - canvas.right);
  HEAP32[(insets >> 2) + 3] = inside(style.paddingBottom, window.innerHeight - canvas.bottom);
});
// clang-format on

// The page's events that concern the frames: hidden and shown, a lost and restored context, and
// a canvas whose size on screen changed (a resize, a turned phone, the browser's zoom).
// clang-format off
EM_JS(void, web_watch_page, (const char* selector), {
  const background = () => _shardsight_background();
  const foreground = () => _shardsight_foreground();
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState == "hidden") {
      background();
    } else {
      foreground();
    }
  });
  window.addEventListener("pagehide", background);
  window.addEventListener("pageshow", () => {
    if (document.visibilityState != "hidden") foreground();
  });
  const canvas = document.querySelector(UTF8ToString(selector));
  canvas.addEventListener("webglcontextlost", (event) => {
    event.preventDefault();
    _shardsight_context_lost();
  });
  canvas.addEventListener("webglcontextrestored", () => _shardsight_context_restored());
  const resized = () => _shardsight_wake();
  new ResizeObserver(resized).observe(canvas);
  window.addEventListener("resize", resized);
});
// clang-format on

// Tells the page the colour the scene clears to, "#RRGGBB", which the page and the browser's bars
// take on (page.js).
// clang-format off
EM_JS(void, web_tell_background, (const char* colour), {
  window.dispatchEvent(new CustomEvent("shardsight-background", {detail : UTF8ToString(colour)}));
});
// clang-format on

std::string hex_of(Color colour) {
  const auto channel = [](float value) {
    return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
  };
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(colour.r), channel(colour.g),
                channel(colour.b));
  return text;
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void shardsight_background() {
  if (current()) current()->go_to_background();
}
EMSCRIPTEN_KEEPALIVE void shardsight_foreground() {
  if (current()) current()->come_to_foreground();
}
EMSCRIPTEN_KEEPALIVE void shardsight_context_lost() {
  if (current()) current()->context_lost();
}
EMSCRIPTEN_KEEPALIVE void shardsight_context_restored() {
  if (current()) current()->context_restored();
}
EMSCRIPTEN_KEEPALIVE void shardsight_wake() {
  if (current()) current()->wake();
}
}

WebRunner::WebRunner(WebRunDesc desc)
    : desc_(std::move(desc)), pace_(desc_.rests && !desc_.manual_frames) {
  current() = this;
}

WebRunner::~WebRunner() {
  stopped_ = true;
  if (timer_) emscripten_clear_timeout(timer_);
  if (scene_) services().on_frame_request({});
  scene_renderer_.reset();
  renderer_.reset();
  input_.reset();
  if (context_ > 0) emscripten_webgl_destroy_context(context_);
  current() = nullptr;
}

void WebRunner::open() {
  // Sized first, so that a context made now makes its drawing buffer once, at the size it keeps.
  fit_canvas();
  // The page may have made the canvas's context already (page.js), which the browser then hands
  // back whatever is asked: these attributes are the page's too.
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The renderer draws straight into the canvas: its depth buffer and multisampling.
  attributes.antialias = EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.alpha = EM_FALSE;
  // The renderer needs nothing beyond WebGL 2 itself; enabling every extension the browser offers
  // costs the start a few dozen milliseconds.
  attributes.enableExtensionsByDefault = EM_FALSE;
  context_ = emscripten_webgl_create_context(desc_.canvas.c_str(), &attributes);
  if (context_ <= 0) throw NoWebGl2();
  emscripten_webgl_make_context_current(context_);
  renderer_ = std::make_unique<ChangedFrameFilter>(std::make_unique<GlesRenderer>());
  scene_renderer_ = std::make_unique<SceneRenderer>();
  input_ = std::make_unique<WebInput>(desc_.canvas, [this] { wake(); });
  web_watch_page(desc_.canvas.c_str());
}

void WebRunner::fit_canvas() {
  double ratio = 1.0;
  const int packed = web_canvas_fit(desc_.canvas.c_str(), &ratio);
  const int width = packed / 65536, height = packed % 65536;
  screen().dpi = desc_.dpi.value_or(static_cast<float>(160.0 * ratio));
  int insets[4] = {};
  web_safe_area(desc_.canvas.c_str(), insets);
  screen().safe_area = {insets[0], insets[1], insets[2], insets[3]};
  if (width == screen().width && height == screen().height) return;
  screen().width = width;
  screen().height = height;
  input().set_window_size(width, height);
}

void WebRunner::start(Scene& scene, FrameHooks hooks) {
  scene_ = &scene;
  hooks_ = std::move(hooks);
  scene.time().set_fixed_delta(desc_.fixed_delta);
  services().on_frame_request([this] { wake(); });
  if (!desc_.manual_frames) request_frame();
}

void WebRunner::request_frame() {
  if (timer_) {
    emscripten_clear_timeout(timer_);
    timer_ = 0;
  }
  if (frame_requested_) return;
  frame_requested_ = true;
  emscripten_request_animation_frame(
      [](double now_ms, void* data) -> EM_BOOL {
        auto* runner = static_cast<WebRunner*>(data);
        runner->frame_requested_ = false;
        if (runner->frame() == 0) {
          runner->run_first_frame(now_ms);
        } else if (runner->run_frame(now_ms)) {
          runner->schedule();
        }
        return EM_FALSE;
      },
      this);
}

void WebRunner::schedule() {
  if (in_background_ || desc_.manual_frames) return;  // the page shown again asks anew
  switch (next_.wait) {
    case FramePace::Wait::NextFrame:
      request_frame();
      break;
    case FramePace::Wait::Seconds:
      // A millisecond over, so that the frame comes after what the scene waits for, not before.
      timer_ = emscripten_set_timeout(
          [](void* data) {
            auto* runner = static_cast<WebRunner*>(data);
            runner->timer_ = 0;
            runner->request_frame();
          },
          next_.seconds * 1000.0 + 1.0, this);
      break;
    case FramePace::Wait::Outside:
      break;
  }
}

void WebRunner::wake() {
  if (!scene_ || stopped_ || in_background_ || desc_.manual_frames) return;
  request_frame();
}

std::uint64_t WebRunner::step(int frames) {
  for (int i = 0; i < frames && !stopped_ && scene_; ++i) {
    const double now = last_ms_ < 0.0 ? emscripten_get_now() : last_ms_ + 1000.0 / 60.0;
    if (!run_frame(now)) break;
  }
  return frame();
}

bool WebRunner::run_frame(double now_ms) {
  if (stopped_ || !scene_) return false;
  if (in_background_) return true;
  update_frame(now_ms);
  return draw_frame();
}

void WebRunner::run_first_frame(double now_ms) {
  if (stopped_ || !scene_ || in_background_) return;
  // The scene's first frame starts every object and its first drawing makes every texture and
  // buffer: together they would hold the page longer than any other task of the start.
  update_frame(now_ms);
  frame_requested_ = true;  // no other frame runs before this one is drawn
  run_in_own_task([this] {
    if (current() != this) return;
    frame_requested_ = false;
    if (!stopped_ && draw_frame()) schedule();
  });
}

void WebRunner::update_frame(double now_ms) {
  const float real = last_ms_ < 0.0 ? 0.0f : pace_.frame_seconds((now_ms - last_ms_) / 1000.0);
  last_ms_ = now_ms;
  fit_canvas();
  input().begin_frame();
  input_->feed(input());
  if (hooks_.before_frame) hooks_.before_frame(scene_->time().frame() + 1);
  scene_->frame(real);
}

bool WebRunner::draw_frame() {
  const std::uint64_t number = scene_->time().frame();
  bool drew = false;
  if (!context_lost_) {
    scene_renderer_->render(*scene_, *renderer_);
    drew = renderer_->passed();
    if (first_frame_ms_ == 0.0) first_frame_ms_ = emscripten_get_now();
  }
  frames_drawn_ += drew ? 1 : 0;
  if (const Camera* camera = Camera::main()) {
    const std::string background = hex_of(camera->background());
    if (background != told_background_) web_tell_background(background.c_str());
    told_background_ = background;
  }
  if (services().quit_requested() || (desc_.frames && number >= *desc_.frames)) {
    stop();
    return false;
  }
  next_ = pace_.after_frame(drew, scene_->next_change(), scene_->time().time_scale());
  return true;
}

void WebRunner::stop() {
  stopped_ = true;
  go_to_background();
  if (desc_.on_quit) desc_.on_quit();
}

std::uint64_t WebRunner::frame() const {
  return scene_ ? scene_->time().frame() : 0;
}

int WebRunner::draw_calls() const {
  return renderer_ ? renderer_->draw_calls() : 0;
}

void WebRunner::go_to_background() {
  in_background_ = true;
  if (hooks_.on_background) hooks_.on_background();
}

void WebRunner::come_to_foreground() {
  in_background_ = false;
  last_ms_ = -1.0;  // the time away does not count
  wake();
}

void WebRunner::context_restored() {
  log_info("render", "the WebGL context is back; rebuilding the renderer");
  // The old back end goes first: its GL names mean nothing now, and may be the new one's.
  renderer_->replace_back_end(nullptr);
  emscripten_webgl_make_context_current(context_);
  renderer_->replace_back_end(std::make_unique<GlesRenderer>());
  context_lost_ = false;
  wake();
}

}  // namespace shardsight::engine
