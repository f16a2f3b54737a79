// A level file's bytes read into a tinygltf model: JSON within a level's bounds (LevelJsonBounds),
// by the glTF rules (version 2, no required extension the game does not know), images left
// undecoded, other files read only through the level's folder (LevelFileAccess).
#pragma once

#include "engine/render/LevelFileAccess.hpp"

#include <tiny_gltf.h>

#include <vector>

namespace shardsight::engine {

// Throws std::runtime_error saying why the bytes are no glTF a level can come from (no "<file>: "
// prefix). Without `access` (bytes from outside a folder), the file may name no other file.
tinygltf::Model read_gltf(const std::vector<unsigned char>& bytes, LevelFolderAccess* access);

}  // namespace shardsight::engine
