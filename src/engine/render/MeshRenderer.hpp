// Draws the mesh of its object's MeshFilter, sub-mesh s with material slot s.
#pragma once

#include "engine/render/Material.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Stamp.hpp"

#include <memory>
#include <vector>

namespace shardsight::engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::vector<std::shared_ptr<Material>> materials)
      : materials_(std::move(materials)) {}

  // Materials are shared: every piece of a split sub-mesh draws with the same object.
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  void set_materials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    stamp_ = next_stamp();
  }
  // Slot 0.
  const std::shared_ptr<Material>& material() const { return materials_.at(0); }
  void set_material(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
      materials_.push_back(std::move(material));
    } else {
      materials_[0] = std::move(material);
    }
    stamp_ = next_stamp();
  }
  // Changes with every change of the materials, and no two renderers show the same one (see
  // Stamp.hpp).
  std::uint64_t materials_stamp() const { return stamp_; }

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::uint64_t stamp_ = next_stamp();
};

}  // namespace shardsight::engine
