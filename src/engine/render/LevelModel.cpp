// What a level file holds once read: the shared mesh, one material name per sub-mesh, the scale.
#include "engine/render/LevelModel.hpp"

#include "engine/render/Material.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"

namespace shardsight::engine {

void LevelModel::build(SceneObject& root) const {
  root.transform().set_local_scale(scale);
  root.add_component<MeshFilter>(mesh);
  std::vector<std::shared_ptr<Material>> materials;
  materials.reserve(material_names.size());
  for (const auto& name : material_names) {
    materials.push_back(std::make_shared<Material>(Shading::AdditiveColor, name));
  }
  root.add_component<MeshRenderer>(std::move(materials));
}

}  // namespace shardsight::engine
