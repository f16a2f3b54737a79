// A level's flat mesh in game units: what a level file holds.
#pragma once

#include "maker/Polyizer.hpp"

#include <string>
#include <vector>

namespace shardsight::maker {

struct LevelMesh {
  // Per vertex, three vertices per triangle, none shared: xyz, xyz and linear rgba.
  std::vector<float> positions, normals, colours;

  size_t vertex_count() const { return positions.size() / 3; }
  size_t triangle_count() const { return vertex_count() / 3; }
};

// The larger side of a level picture, in world units.
constexpr float level_size = 4.4f;

// Lays the picture into z = 0, centred, its larger side `level_size` long, mirrored in x so that
// it reads correctly after the half turn about y of the solution orientation. Faces wind
// counter-clockwise around their normal +z.
LevelMesh to_level_mesh(const PolyPicture& picture);

// glTF 2.0 binary: one node and mesh named `name`, one primitive with POSITION, NORMAL and
// COLOR_0 (float vec4), one unlit material. Byte-identical for identical meshes.
std::vector<unsigned char> encode_glb(const LevelMesh& mesh, const std::string& name);

}  // namespace shardsight::maker
