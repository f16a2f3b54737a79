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

// The installed platform's resources (Platform.hpp); throws std::logic_error when it has none.
Resources& resources();

}  // namespace shardsight::engine
