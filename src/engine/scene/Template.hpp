// An object template: a value that builds its object tree each time it is instantiated.
#pragma once

#include <functional>
#include <string>

namespace shardsight::engine {

class SceneObject;

struct Template {
  std::string name;
  // Fills the freshly made root (named `name`): components, children, local transform.
  std::function<void(SceneObject& root)> build;
  // Why `build` throws, for a template whose source could not be read; empty when it builds.
  std::string fault{};

  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace shardsight::engine
