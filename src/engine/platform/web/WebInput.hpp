// The page's pointer, touch, wheel and key events, and the browser's back gesture, as input.
//
// Platform: the web build (emscripten). Pointer Events tell mouse from touch (a pen counts as a
// finger); positions are scaled from CSS pixels to the canvas's drawable pixels. The canvas takes
// every gesture for itself: no page scroll, zoom, pull-to-refresh or long-press menu. Escape and
// the browser's back gesture are the back key: the page keeps one history entry of its own from
// the start, laid again on the next touch after each back, and where the browser has close
// watchers one of those, which a phone's back gesture reaches even before any touch (browsers
// skip a history entry that no gesture made). Events
// arrive between frames and are queued, so a frame sees them all after its begin_frame(); each
// one tells the frame loop, which may be at rest.
// Limits: the primary mouse button only; one canvas. Depends on emscripten's EM_JS.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shardsight::engine {

class Input;

class WebInput {
 public:
  enum class Kind : int {
    MouseDown = 0,
    MouseMove = 1,
    MouseUp = 2,
    TouchDown = 3,
    TouchMove = 4,
    TouchUp = 5,
    Wheel = 6,
    Back = 7,
  };
  struct Event {
    Kind kind;
    std::int64_t id = 0;
    float x = 0.0f;  // drawable pixels, origin top-left; the wheel's turns in x
    float y = 0.0f;
  };

  // Listens on the canvas that `selector` finds, and calls `arrived` after queuing each event;
  // one WebInput at a time.
  WebInput(const std::string& selector, std::function<void()> arrived);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  void push(const Event& event);
  // Hands every queued event to `input`, in arrival order.
  void feed(Input& input);

 private:
  std::vector<Event> queued_;
  std::function<void()> arrived_;
};

}  // namespace shardsight::engine
