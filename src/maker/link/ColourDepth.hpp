// How many bits a channel a level's colours use: a made level's have six, and code in fewer.
#pragma once

#include "maker/link/LinkLevel.hpp"

#include <algorithm>
#include <cstdint>

namespace shardsight::maker {

inline constexpr int kLeastColourBits = 5;
// A made level's (in_link_form): a step of about 4 in 255, which no eye tells on a flat shard.
inline constexpr int kMadeColourBits = 6;

// Colour bytes of `bits` bits, widened to eight by repeating their top bits, so that black
// and white stay black and white.
struct ColourDepth {
  int bits = 8;
  int levels() const { return 1 << bits; }
  int narrow(std::uint8_t byte) const { return byte >> (8 - bits); }
  std::uint8_t widen(int value) const {
    return static_cast<std::uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
  }
  // The step as the nearest of its wrapped values to zero.
  int wrapped(int step) const { return ((step + levels() / 2) & (levels() - 1)) - levels() / 2; }
};

// The fewest bits (at least kLeastColourBits) whose widened values are all of the level's bytes.
inline ColourDepth depth_of(const LinkLevel& level) {
  for (int bits = kLeastColourBits; bits < 8; ++bits) {
    const ColourDepth depth{bits};
    const bool all = std::all_of(
        level.colours.begin(), level.colours.end(), [&](const std::array<std::uint8_t, 3>& c) {
          return std::all_of(c.begin(), c.end(),
                             [&](std::uint8_t b) { return depth.widen(depth.narrow(b)) == b; });
        });
    if (all) return depth;
  }
  return {};
}

}  // namespace shardsight::maker
