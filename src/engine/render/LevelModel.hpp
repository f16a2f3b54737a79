// What a level file holds once read: the shared mesh, one material name per sub-mesh, the scale.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/render/Mesh.hpp"

#include <memory>
#include <string>
#include <vector>

namespace shardsight::engine {

class SceneObject;

struct LevelModel {
  // Shared by every instance: splitting a level reads it and never writes it.
  std::shared_ptr<const Mesh> mesh;
  // Slot s draws sub-mesh s.
  std::vector<std::string> material_names;
  Vec3 scale{1.0f};

  // Makes `root` a level object: the mesh, fresh materials of its own (a flash of one level
  // never reaches another object) and the local scale. No children: every child of a level
  // object counts as a piece.
  void build(SceneObject& root) const;
};

}  // namespace shardsight::engine
