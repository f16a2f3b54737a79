// The keys the game reads and a gamepad's buttons, with the names input scripts give them.
//
// A key is what the game does with it, whatever sent it: the arrow keys and WASD are the four
// directions, a pad's d-pad too; its A button is Enter, B the back key, the shoulder buttons page
// up and down. So a pad drives the game through the keyboard's path and nothing reads pads apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace shardsight::engine {

enum class Key : std::uint8_t {
  Back,  // Escape on a desktop, the back key on a phone
  Enter,
  Space,
  Left,
  Right,
  Up,
  Down,
  Tab,
  ShiftTab,  // Tab with Shift held
  PageUp,
  PageDown,
  Home,
  End,
};
inline constexpr std::size_t kKeyCount = 13;

// In SDL's game-controller terms: the buttons of an Xbox pad (A at the bottom of the four).
enum class PadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
};
inline constexpr std::size_t kPadButtonCount = 15;

// What a pad button stands for; nothing for the buttons the game leaves alone.
std::optional<Key> key_of(PadButton button);

// Script names: "back", "enter", "space", "left", "right", "up", "down", "tab", "shift+tab",
// "pageup", "pagedown", "home", "end".
std::string_view key_name(Key key);
std::optional<Key> key_named(std::string_view name);

// SDL's names for the buttons: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
// "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
std::string_view pad_button_name(PadButton button);
std::optional<PadButton> pad_button_named(std::string_view name);

}  // namespace shardsight::engine
