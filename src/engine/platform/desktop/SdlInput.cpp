// SDL2 events into the input feed.
#include "engine/platform/desktop/SdlInput.hpp"

#include "engine/platform/Input.hpp"

#include <SDL.h>

#include <algorithm>
#include <optional>

namespace shardsight::engine {
namespace {

// Translates one SDL event at a time into calls on Input, with the functions above the switch
// turning keycodes, controller buttons, axis values and window units into the engine's own terms.
// Nothing is remembered between calls: the half of the stick that an event leaves out is read back
// from Input. Mouse and touch positions are scaled by the window size Input holds, so that size
// must be set before the first event is fed. An event of a handled type returns true even when it
// is dropped, and false is left for types the switch does not know.
struct PixelScale {
  float x = 1.0f;
  float y = 1.0f;
};

// The keycode follows the keyboard's layout, so W, A, S and D are the letters and not their places
// on the board. Two keys can share one Key: with A and the left arrow both held, letting go of
// either sends key_up for Left.
std::optional<Key> key_of(SDL_Keycode key, Uint16 modifiers) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_LEFT:
    case SDLK_a:
      return Key::Left;
    case SDLK_RIGHT:
    case SDLK_d:
      return Key::Right;
    case SDLK_UP:
    case SDLK_w:
      return Key::Up;
    case SDLK_DOWN:
    case SDLK_s:
      return Key::Down;
    case SDLK_TAB:
      return (modifiers & KMOD_SHIFT) ? Key::ShiftTab : Key::Tab;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    default:
      return std::nullopt;
  }
}

// Held down, these press once: a repeat of Enter or Escape would press a button, or leave a
// screen, the player has not seen yet.
bool repeats(Key key) {
  return key != Key::Back && key != Key::Enter && key != Key::Space;
}

// The cast in pad_button_of needs the two ranges to be equally long. This checks their length
// only; the order has to be kept by hand.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT - SDL_CONTROLLER_BUTTON_A + 1 == kPadButtonCount);

std::optional<PadButton> pad_button_of(Uint8 button) {
  if (button >= SDL_CONTROLLER_BUTTON_A && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
    // SDL numbers the buttons in the order of PadButton.
    return static_cast<PadButton>(button - SDL_CONTROLLER_BUTTON_A);
  }
  return std::nullopt;
}

// An axis of SDL's, from -32768 to 32767, as a share of its reach.
float axis_share(Sint16 value) {
  // The negative side reaches one step further: -32768 / 32767 is just below -1 and is clamped,
  // while 32767 gives exactly 1.
  return std::max(static_cast<float>(value) / 32767.0f, -1.0f);
}

// With a window of 540 by 960 units and an Input size of 1080 by 1920 the scale is 2, so a mouse
// at x 100 lands on pixel 200. Without a window, or with an empty one that would divide by zero,
// positions pass unscaled.
PixelScale pixels_per_window_unit(const Input& input, SDL_Window* window) {
  if (!window) return {};
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0) return {};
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
      // The move goes first, so that the press or release is preceded by its own position even if
      // no motion event came before it.
      input.mouse_move(static_cast<float>(event.button.x) * scale.x,
                       static_cast<float>(event.button.y) * scale.y);
      input.mouse_button(event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float dy = event.wheel.preciseY;
      // A flipped wheel, as with natural scrolling, reports the opposite sign; negating it gives
      // the usual direction back.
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
        // touch_up takes no position, so the place where the finger lifted is sent as a last move.
        input.touch_move(event.tfinger.fingerId, x, y);
        input.touch_up(event.tfinger.fingerId);
      }
      return true;
    }
    case SDL_KEYDOWN: {
      const std::optional<Key> key = key_of(event.key.keysym.sym, event.key.keysym.mod);
      if (key && (!event.key.repeat || repeats(*key))) input.key_down(*key, event.key.repeat != 0);
      return true;
    }
    case SDL_KEYUP: {
      const std::optional<Key> key = key_of(event.key.keysym.sym, event.key.keysym.mod);
      // Shift may have gone up before Tab: a Tab lets go of both of its keys.
      if (key == Key::Tab || key == Key::ShiftTab) {
        input.key_up(Key::Tab);
        input.key_up(Key::ShiftTab);
      } else if (key) {
        input.key_up(*key);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      if (const std::optional<PadButton> button = pad_button_of(event.cbutton.button)) {
        input.pad_button(*button, event.type == SDL_CONTROLLERBUTTONDOWN);
      }
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      // Each axis event carries one axis, so the other keeps the value Input already has. Pushed
      // fully up, the stick reports -32768, a share of -1, and y becomes 1.
      Vec2 stick = input.stick();
      // SDL's y grows downwards.
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stick.x = axis_share(event.caxis.value);
      } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick.y = -axis_share(event.caxis.value);
      } else {
        return true;
      }
      input.set_stick(stick);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace shardsight::engine
