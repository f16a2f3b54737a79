// Reads a level file back (any glTF the game accepts) into a flat mesh.
#pragma once

#include "polyize/LevelMesh.hpp"

#include <string>

namespace shardsight::tools {

// Every primitive of the first mesh, de-indexed. COLOR_0 may be float, normalised unsigned
// byte or short, vec3 or vec4. Throws with the file's name on anything unreadable.
LevelMesh read_level(const std::string& path);

}  // namespace shardsight::tools
