// Level files: glTF 2.0 (.glb or .gltf) read into level models and level templates.
//
// A level file has one mesh node; each primitive of its mesh becomes a sub-mesh with a material
// slot of its own, and must have POSITION and NORMAL (float vec3) and COLOR_0 (float, or
// normalised unsigned byte or short; vec3 or vec4, vec3 meaning opaque), drawn as TRIANGLES,
// indexed or not. Coordinates are used as the file stores them, with no change of axes.
//
// The mesh node's place in the hierarchy: the product of the scales along the node path is the
// level's local scale (the picture fitting scales that); everything else of the node's world
// transform (rotations, translations) is baked into the positions and normals, so that the level
// object at that local scale looks exactly as the file's scene shows the mesh.
//
// COLOR_0 holds linear colours (as glTF defines them, and as exporters such as Blender write
// them); a mesh holds colours as they are drawn on screen, so they are converted to sRGB.
// Textures and the files' material properties are ignored: levels are vertex-coloured.
//
// A level reads only files of its own folder (LevelFileAccess.hpp), is glTF within the bounds
// of a level (GltfReader.hpp) and must make a picture that can be seen, played and drawn
// (LevelGeometryCheck.hpp); anything else is a fault of the file.
#pragma once

#include "engine/render/LevelModel.hpp"
#include "engine/scene/Template.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace shardsight::engine {

// Throws std::runtime_error "<file>: <fault>" when the file cannot be read or is not a level.
LevelModel load_level_model(const std::filesystem::path& file);

// Reads the file at once. The template, named after the file without its extension, builds the
// level object; for a file that is not a level, it keeps the file's fault in `fault` and throws
// it on every instantiation instead, so the file still holds its place among its folder's levels.
Template load_level_template(const std::filesystem::path& file);

// The same for a level handed in as the bytes of a file (a level made in the game, or carried by
// a link): the same checks and size limit, and it may name no other file. `name` stands for the
// file's in faults and names the template.
LevelModel load_level_model(const std::vector<unsigned char>& bytes, const std::string& name);
Template load_level_template(const std::vector<unsigned char>& bytes, const std::string& name);

}  // namespace shardsight::engine
