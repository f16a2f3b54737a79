// Holds the mesh of a scene object.
#pragma once

#include "engine/render/Mesh.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Stamp.hpp"

#include <memory>

namespace shardsight::engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}

  // Several objects may show the same mesh (a template and its instances), hence shared. A mesh
  // is not changed once it is shown: a new shape is a new mesh.
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  void set_mesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    stamp_ = next_stamp();
  }
  // Changes with every mesh set, and no two filters show the same one (see Stamp.hpp).
  std::uint64_t mesh_stamp() const { return stamp_; }

 private:
  std::shared_ptr<const Mesh> mesh_;
  std::uint64_t stamp_ = next_stamp();
};

}  // namespace shardsight::engine
