// Reads a level file back into a flat mesh, through the game's own loader: what the game plays
// is what a tool sees.
#pragma once

#include "maker/LevelMesh.hpp"

#include <string>

namespace shardsight::tools {

using namespace maker;  // the tool is built on the level maker

// Every primitive of the level's mesh, de-indexed, in the file scene's units (the level's scale
// applied) and with linear colours. Throws std::runtime_error "<file>: <fault>" for any file
// the game would refuse (engine/render/GltfLoader.hpp).
LevelMesh read_level(const std::string& path);

}  // namespace shardsight::tools
