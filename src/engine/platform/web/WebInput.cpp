// The page's input events, queued for the next frame.
#include "engine/platform/web/WebInput.hpp"

#include "engine/platform/Input.hpp"

#include <emscripten.h>

namespace shardsight::engine {
namespace {

// The page calls a plain C function that carries no object, so this slot tells it which WebInput
// is listening. It does not own that object; the constructor fills it and the destructor empties
// it through the returned reference.
WebInput*& current() {
  static WebInput* listening = nullptr;
  return listening;
}

// clang-format off
EM_JS(void, web_input_attach, (const char* selector), {
  const canvas = document.querySelector(UTF8ToString(selector));
  const send = (kind, id, x, y) => _shardsight_input(kind, id, x, y);
  const at = (event) => {
    const box = canvas.getBoundingClientRect();
    return [
      (event.clientX - box.left) * canvas.width / Math.max(box.width, 1),
      (event.clientY - box.top) * canvas.height / Math.max(box.height, 1)
    ];
  };
  const isMouse = (event) => event.pointerType == "mouse";
  let armed = false;
  const arm = () => {
    if (armed) return;
    armed = true;
    history.pushState({shardsight : true}, "");
  };
  // A phone's back gesture reaches a close watcher, even before any touch (browsers skip a
  // history entry that no gesture made); each one closed is replaced by the next.
  const watch = () => {
    if (!window.CloseWatcher) return null;
    const watcher = new CloseWatcher();
    watcher.onclose = () => {
      Module.shardsightInput.watcher = watch();
      send(7, 0, 0, 0);
    };
    return watcher;
  };
  const listeners = {
    pointerdown : (event) => {
      event.preventDefault();
      arm();
      if (isMouse(event) && event.button != 0) return;
      canvas.setPointerCapture(event.pointerId);
      const [x, y] = at(event);
      send(isMouse(event) ? 0 : 3, event.pointerId, x, y);
    },
    pointermove : (event) => {
      const [x, y] = at(event);
      if (isMouse(event)) {
        // Mouse moves go out with no button held too, so hovering reaches the game. The id is 0
        // because feed() does not read it for mouse events.
        send(1, 0, x, y);
      } else if (canvas.hasPointerCapture(event.pointerId)) {
        // Only a pointer captured at its pointerdown gets here, so a pen hovering above the canvas
        // sends nothing.
        send(4, event.pointerId, x, y);
      }
    },
    pointerup : (event) => {
      if (isMouse(event) && event.button != 0) return;
      const [x, y] = at(event);
      send(isMouse(event) ? 2 : 5, event.pointerId, x, y);
    },
    pointercancel : (event) => {
      const [x, y] = at(event);
      send(isMouse(event) ? 2 : 5, event.pointerId, x, y);
    },
    wheel : (event) => {
      event.preventDefault();
      const lines = event.deltaMode == 0 ? event.deltaY / 100 : event.deltaMode == 1 ? event.deltaY / 3 : event.deltaY;
      send(6, 0, -lines, 0);
    },
    contextmenu : (event) => event.preventDefault(),
    touchstart : (event) => event.preventDefault(),
    touchmove : (event) => event.preventDefault(),
  };
  for (const name in listeners) canvas.addEventListener(name, listeners[name], {passive : false});
  const onKey = (event) => {
    arm();
    if (event.key != "Escape") return;
    event.preventDefault();  // the key itself, not the close watcher as well
    if (!event.repeat) send(7, 0, 0, 0);
  };
  const onBack = () => {
    armed = false;
    send(7, 0, 0, 0);
  };
  window.addEventListener("keydown", onKey);
  window.addEventListener("popstate", onBack);
  Module.shardsightInput = {canvas : canvas, listeners : listeners, onKey : onKey, onBack : onBack};
  Module.shardsightInput.watcher = watch();
  arm();
});
// clang-format on

// clang-format off
EM_JS(void, web_input_detach, (), {
  const attached = Module.shardsightInput;
  if (!attached) return;
  for (const name in attached.listeners) {
    // Removal matches by event name and function object, which is why attach keeps the same
    // listeners in Module.shardsightInput.
    attached.canvas.removeEventListener(name, attached.listeners[name], {passive : false});
  }
  window.removeEventListener("keydown", attached.onKey);
  window.removeEventListener("popstate", attached.onBack);
  if (attached.watcher) {
    // The handler would lay a new watcher and send another Back, so it is unhooked before the
    // watcher goes.
    attached.watcher.onclose = null;
    attached.watcher.destroy();
  }
  Module.shardsightInput = null;
});
// clang-format on

}  // namespace

// The numbers sent by the script must match WebInput::Kind: a finger landing as pointer 5 comes as
// kind 3, id 5, and is queued as TouchDown. The id travels as a double, the script's own number
// type, and is made an integer here.
extern "C" EMSCRIPTEN_KEEPALIVE void shardsight_input(int kind, double id, float x, float y) {
  // An event with no WebInput alive is dropped.
  if (current()) {
    current()->push({.kind = static_cast<WebInput::Kind>(kind),
                     .id = static_cast<std::int64_t>(id),
                     .x = x,
                     .y = y});
  }
}

WebInput::WebInput(const std::string& selector, std::function<void()> arrived)
    : arrived_(std::move(arrived)) {
  // Set before the listeners exist, so the first event already finds its target. The canvas must
  // be in the page by now, since the script adds its listeners to it at once.
  current() = this;
  web_input_attach(selector.c_str());
}

// Queues first and calls `arrived_` second, so a loop woken by the call finds the event waiting.
void WebInput::push(const Event& event) {
  queued_.push_back(event);
  // Calling an empty std::function would throw, so a WebInput may be made without a callback.
  if (arrived_) arrived_();
}

WebInput::~WebInput() {
  // Listeners go first, so no event is sent towards a slot about to be emptied.
  web_input_detach();
  current() = nullptr;
}

// Nothing called from this loop may push(): a growing vector would invalidate the iteration.
void WebInput::feed(Input& input) {
  for (const Event& event : queued_) {
    switch (event.kind) {
      case Kind::MouseDown:
        // The button call takes no position, so the pointer is moved first: after a move to (10,
        // 10), a press at (200, 80) must count at (200, 80).
        input.mouse_move(event.x, event.y);
        input.mouse_button(true);
        break;
      case Kind::MouseMove:
        input.mouse_move(event.x, event.y);
        break;
      case Kind::MouseUp:
        input.mouse_move(event.x, event.y);
        input.mouse_button(false);
        break;
      case Kind::TouchDown:
        input.touch_down(event.id, event.x, event.y);
        break;
      case Kind::TouchMove:
        input.touch_move(event.id, event.x, event.y);
        break;
      case Kind::TouchUp:
        // touch_up() takes only the id, so the last position is handed over as a move. A touch the
        // browser cancels comes this way too and ends like a lifted finger.
        input.touch_move(event.id, event.x, event.y);
        input.touch_up(event.id);
        break;
      case Kind::Wheel:
        // Turns are in x with the sign flipped by the script: a pixel deltaY of 250 arrives as
        // -2.5.
        input.wheel(event.x);
        break;
      case Kind::Back:
        // Escape, a history step back and a closed watcher all end here alike.
        input.key_back();
        break;
    }
  }
  // Without this the next frame would replay the same presses.
  queued_.clear();
}

}  // namespace shardsight::engine
