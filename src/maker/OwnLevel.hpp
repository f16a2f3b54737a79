// A player's own level from a framed picture, ready to keep and to share.
#pragma once

#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"

#include <cstdint>

namespace shardsight::maker {

inline constexpr int kOwnLevelTriangles[3] = {200, 400, 800};  // the three difficulties

// Polyizes a framed picture into a level mesh whose points and colours already sit on the share
// link's grid, so mesh -> link -> mesh -> glb is bit for bit the glb made from the mesh.
// Throws MakerError("there is nothing in this picture") when no triangle comes out.
LevelMesh make_own_level(const Image& framed, int triangles, std::uint32_t seed = 1);

}  // namespace shardsight::maker
