// The keys the game reads, a gamepad's buttons, and their names.
#include "engine/platform/Keys.hpp"

#include <array>

namespace shardsight::engine {
namespace {

// Turns keys and pad buttons into their script names and back, and maps pad buttons to the keys
// they act as. Both name tables are indexed by the enumerator's numeric value, so their order must
// match the enums in Keys.hpp: swapping two entries still compiles but renames both keys. Name
// functions index a table directly, and the reverse lookups share one linear search.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "back", "enter",     "space",  "left",     "right", "up",  "down",
    "tab",  "shift+tab", "pageup", "pagedown", "home",  "end",
};

constexpr std::array<std::string_view, kPadButtonCount> kPadButtonNames = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};

// The index of the match becomes the enumerator: "space" sits at index 2, which is Key::Space. The
// comparison is exact, so "Space" gives nullopt.
template <class Enum, std::size_t N>
std::optional<Enum> named(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Key> key_of(PadButton button) {
  switch (button) {
    case PadButton::A:
      return Key::Enter;
    case PadButton::B:
      return Key::Back;
    case PadButton::LeftShoulder:
      return Key::PageUp;
    case PadButton::RightShoulder:
      return Key::PageDown;
    case PadButton::DpadUp:
      return Key::Up;
    case PadButton::DpadDown:
      return Key::Down;
    case PadButton::DpadLeft:
      return Key::Left;
    case PadButton::DpadRight:
      return Key::Right;
    // X, Y, Back, Guide, Start and the stick buttons end here, so the pad's Back is not Key::Back.
    default:
      return std::nullopt;
  }
}

std::string_view key_name(Key key) {
  // No bounds check: the key must be a declared enumerator.
  return kKeyNames[static_cast<std::size_t>(key)];
}

std::optional<Key> key_named(std::string_view name) {
  return named<Key>(kKeyNames, name);
}

std::string_view pad_button_name(PadButton button) {
  return kPadButtonNames[static_cast<std::size_t>(button)];
}

std::optional<PadButton> pad_button_named(std::string_view name) {
  return named<PadButton>(kPadButtonNames, name);
}

}  // namespace shardsight::engine
