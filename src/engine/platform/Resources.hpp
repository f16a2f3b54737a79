// Packaged resources: texts by path without extension, and object templates by folder.
#pragma once

#include "engine/scene/Template.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {

class Resources {
 public:
  virtual ~Resources() = default;

  // "localized_texts/LStrings" finds content/localized_texts/LStrings.xml (any extension).
  virtual std::optional<std::string> load_text(std::string_view path) = 0;

  // Every template in the folder, in file-name order; a missing folder gives none.
  virtual std::vector<Template> load_templates(std::string_view folder) = 0;
};

// The resources the game reads; installed by the platform (tests install their own).
Resources& resources();
void install_resources(std::unique_ptr<Resources> installed);

}  // namespace shardsight::engine
