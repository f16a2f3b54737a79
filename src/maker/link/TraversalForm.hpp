// The traversal form of a level (link version 2), about a third of the first form's length.
//
// It walks the level from triangle to neighbouring triangle across shared edges, as the
// connectivity codes of mesh compression do: each step says whether a triangle lies across the
// next open edge and whether its third corner is a new point (its offset from where the
// neighbour's shape puts it) or one already met (its rank among the nearby points a triangle
// there would most likely take). A triangle's colour is its step from its neighbour's. What the
// walk cannot tell (the triangles' order and first corners as given, a triangle wound the other
// way, a level in pieces or with edges that three triangles share) costs bits but is kept, so
// that any level comes back exactly; a level already in walking order costs next to nothing for
// it. Everything is coded with adaptive chances (RangeCoder.hpp).
#pragma once

#include "maker/link/LinkLevel.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace shardsight::maker {

// The triangle count in two bytes, then the coded walk.
std::vector<std::uint8_t> traversal_body(const LinkLevel& level);

// Throws MakerError with the reason the body is refused.
LinkLevel read_traversal_body(std::span<const std::uint8_t> body);

// The same level with its triangles in walking order and their corners as the walk meets them:
// the order in which its link is shortest.
LinkLevel in_walking_order(const LinkLevel& level);

}  // namespace shardsight::maker
