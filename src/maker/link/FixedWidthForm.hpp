// The first link form (version 1), which links made before the traversal form still carry and
// which own-level keys are a hash of: after the version byte and the point and triangle counts
// come the distinct points (12 bits an axis), each triangle's three point indices at the width
// the point count needs, and one sRGB byte triple per triangle, least significant bit first.
#pragma once

#include "maker/link/LinkLevel.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace shardsight::maker {

inline constexpr std::uint8_t kFixedWidthVersion = 1;

std::vector<std::uint8_t> fixed_width_payload(const LinkLevel& level);

// The payload starts with kFixedWidthVersion. Throws MakerError with the reason it is refused.
LinkLevel read_fixed_width_payload(std::span<const std::uint8_t> bytes);

}  // namespace shardsight::maker
