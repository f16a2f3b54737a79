// Holds the mesh of a scene object.
#pragma once

#include "engine/render/Mesh.hpp"
#include "engine/scene/Component.hpp"

#include <memory>

namespace shardsight::engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}

  // Several objects may show the same mesh (a template and its instances), hence shared.
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace shardsight::engine
