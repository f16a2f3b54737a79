// SDL2 events into the input feed.
#include "engine/platform/desktop/SdlInput.hpp"

#include "engine/platform/Input.hpp"

#include <SDL.h>

namespace shardsight::engine {
namespace {

// Each SDL event is sorted by type, brought to drawable pixels and passed on to Input. The return
// value tells whether the event was of an input kind, so dropped duplicates, other buttons and key
// releases still return true. Mouse positions are multiplied by the ratio of drawable to window
// size, finger positions by the drawable size itself.
struct PixelScale {
  float x = 1.0f;
  float y = 1.0f;
};

PixelScale pixels_per_window_unit(const Input& input, SDL_Window* window) {
  if (!window) return {};
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // A window without area would divide by zero, so the scale stays at 1.
  if (w <= 0 || h <= 0) return {};
  // A window 1280 units wide with 2560 drawable pixels gives 2, so a mouse x of 100 becomes 200.
  return {static_cast<float>(input.window_width()) / static_cast<float>(w),
          static_cast<float>(input.window_height()) / static_cast<float>(h)};
}

}  // namespace

bool feed_sdl_event(const SDL_Event& event, Input& input, SDL_Window* window) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      PixelScale scale = pixels_per_window_unit(input, window);
      input.mouse_move(static_cast<float>(event.motion.x) * scale.x,
                       static_cast<float>(event.motion.y) * scale.y);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return true;
      }
      PixelScale scale = pixels_per_window_unit(input, window);
      // The position goes before the button, so a click that no motion event preceded still lands
      // where it was made.
      input.mouse_move(static_cast<float>(event.button.x) * scale.x,
                       static_cast<float>(event.button.y) * scale.y);
      input.mouse_button(event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float dy = event.wheel.preciseY;
      // SDL reports reversed values under flipped scrolling; negating them restores the usual
      // sign.
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
      input.wheel(dy);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      float x = event.tfinger.x * static_cast<float>(input.window_width());
      float y = event.tfinger.y * static_cast<float>(input.window_height());
      if (event.type == SDL_FINGERDOWN) {
        input.touch_down(event.tfinger.fingerId, x, y);
      } else if (event.type == SDL_FINGERMOTION) {
        input.touch_move(event.tfinger.fingerId, x, y);
      } else {
        // touch_up carries no position, so the lifting point is sent first as a move.
        input.touch_move(event.tfinger.fingerId, x, y);
        input.touch_up(event.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = event.key.keysym.sym;
      // A held key sends repeated key-downs; skipping those gives one step back per press.
      if (!event.key.repeat && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) input.key_back();
      return true;
    }
    case SDL_KEYUP:
      return true;
    default:
      return false;
  }
}

}  // namespace shardsight::engine
