// A material: a shading model and named colour properties.
#pragma once

#include "engine/math/Types.hpp"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace shardsight::engine {

class Texture;

enum class Shading {
  // Vertex colour plus "_Color" (black by default), so a white flash brightens and k = 0 leaves
  // the picture untouched.
  AdditiveColor,
  // Vertex colour times 2 × "_TintColor" (so 0.5 grey is neutral); its alpha fades the mesh.
  Tint,
  // Vertex colour times "_Color" (white by default): effects and trails.
  Multiply,
};

class Material {
 public:
  explicit Material(Shading shading, std::string name = {});

  Shading shading() const { return shading_; }
  const std::string& name() const { return name_; }

  // The main colour, "_Color".
  Color color() const { return get_color("_Color"); }
  void set_color(Color c) { set_color("_Color", c); }

  Color get_color(std::string_view property) const;
  void set_color(std::string_view property, Color c);
  bool has_color(std::string_view property) const;

  // Whether the mesh may be see-through and must be blended.
  bool blended() const;

  // A copy with its own colour values, for an instance that must not share changes.
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

 private:
  Shading shading_;
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace shardsight::engine
