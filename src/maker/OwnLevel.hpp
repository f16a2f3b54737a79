// A player's own level from a framed picture, ready to keep and to share.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"
#include "maker/Polyizer.hpp"

#include <cstdint>
#include <span>

namespace shardsight::maker {

inline constexpr int kOwnLevelTriangles[3] = {200, 400, 800};  // the three difficulties

// The flat picture of a player's level: triangles placed where the picture needs them most
// (`faces`, in the framed picture's pixels, weigh most), each the colour the eye sees there,
// the whole as lively as the picture.
PolyPicture own_level_picture(const Image& framed, int triangles, std::uint32_t seed = 1,
                              std::span<const Box> faces = {});

// Lifts the picture of a dark photo (ColourMatch.hpp); true when it did.
bool lift_if_dark(PolyPicture& picture, const Image& framed);

// That picture, lifted where the photo is a dark one (so that it stands out on the game's dark
// backgrounds), as a level mesh whose points and colours already sit on the share link's grid,
// so mesh -> link -> mesh -> glb is bit for bit the glb made from the mesh. Throws
// MakerError("there is nothing in this picture") when no triangle comes out.
LevelMesh make_own_level(const Image& framed, int triangles, std::uint32_t seed = 1,
                         std::span<const Box> faces = {});

}  // namespace shardsight::maker
