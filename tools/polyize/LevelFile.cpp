// Level reading through the game's own loader.
#include "polyize/LevelFile.hpp"

#include "engine/render/GltfLoader.hpp"
#include "maker/Image.hpp"

namespace shardsight::tools {

LevelMesh read_level(const std::string& path) {
  const engine::LevelModel model = engine::load_level_model(path);
  const engine::Mesh& source = *model.mesh;
  LevelMesh mesh;
  // The loader gives colours as drawn on screen (sRGB); a level mesh keeps them linear.
  for (const std::vector<std::uint32_t>& indices : source.submeshes) {
    for (const std::uint32_t v : indices) {
      for (int k = 0; k < 3; ++k) mesh.positions.push_back(source.positions[v][k] * model.scale[k]);
      for (int k = 0; k < 3; ++k) mesh.normals.push_back(source.normals[v][k]);
      for (int k = 0; k < 3; ++k) mesh.colours.push_back(srgb_to_linear(source.colors[v][k]));
      mesh.colours.push_back(source.colors[v][3]);
    }
  }
  return mesh;
}

}  // namespace shardsight::tools
