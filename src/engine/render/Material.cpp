// A material: a shading model and named colour properties.
#include "engine/render/Material.hpp"

#include <stdexcept>

namespace shardsight::engine {

// Fixes the set of colour properties for the material's whole life: the shading picks the one
// entry made here, and reads and writes accept only a name already present. A Tint material
// therefore has no "_Color", and color() throws on it.
Material::Material(Shading shading, std::string name) : shading_(shading), name_(std::move(name)) {
  switch (shading) {
    case Shading::AdditiveColor:
      colors_["_Color"] = Color{0, 0, 0, 0};
      break;
    case Shading::Tint:
      colors_["_TintColor"] = Color{0.5f, 0.5f, 0.5f, 0.5f};
      break;
    case Shading::Multiply:
      colors_["_Color"] = Color{1, 1, 1, 1};
      break;
  }
}

Color Material::get_color(std::string_view property) const {
  auto it = colors_.find(property);
  if (it == colors_.end()) {
    throw std::invalid_argument("material '" + name_ + "' has no colour property '" +
                                std::string{property} + "'");
  }
  return it->second;
}

// Never adds a property, so a misspelt name throws instead of being stored where no shading reads
// it.
void Material::set_color(std::string_view property, Color c) {
  auto it = colors_.find(property);
  if (it == colors_.end()) {
    throw std::invalid_argument("material '" + name_ + "' has no colour property '" +
                                std::string{property} + "'");
  }
  it->second = c;
}

bool Material::has_color(std::string_view property) const {
  return colors_.contains(property);
}

// SceneRenderer draws materials that answer false in its first pass, the others in its second.
bool Material::blended() const {
  return shading_ != Shading::AdditiveColor;
}

}  // namespace shardsight::engine
