// Translates SDL2 events into the platform-neutral input feed.
//
// Platform: SDL2 on desktop Linux, and Android later (its back key arrives as SDLK_AC_BACK).
// Limits: the left mouse button is the only button; Escape and AC_BACK are both the back key; the
// mouse events SDL makes up from touches, and the touches it makes up from the mouse, are dropped
// so that one finger never counts twice. The arrows and WASD are the four directions, Return and
// the keypad's Enter are Enter; the system's key repeat steps through the menu but never repeats
// Enter, Space or the back key. Game controllers give their buttons and left stick (SdlGamepads
// opens them). Depends on SDL2 only.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace shardsight::engine {

class Input;

// Feeds one event; returns false for events that are not input. With a window, mouse positions
// are scaled from window units to the drawable pixels of Input::set_window_size (they differ on
// high-density displays); touches arrive normalised and are scaled to those pixels directly.
bool feed_sdl_event(const SDL_Event& event, Input& input, SDL_Window* window = nullptr);

}  // namespace shardsight::engine
