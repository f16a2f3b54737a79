// Packaged resources: texts by path without extension, and object templates by folder.
#pragma once

#include "engine/scene/Template.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::engine {

// A folder's first templates, and the level files after them that were left unread.
struct FolderTemplates {
  std::vector<Template> templates;
  std::size_t unread = 0;
  // The first of the unread files' names, in order: kUnreadNamesKept of them at most.
  std::vector<std::string> unread_names;
};

inline constexpr std::size_t kUnreadNamesKept = 8;

class Resources {
 public:
  virtual ~Resources() = default;

  // "localized_texts/LStrings" finds content/localized_texts/LStrings.xml (any extension).
  virtual std::optional<std::string> load_text(std::string_view path) = 0;

  // The first `count` templates in the folder, in file-name order; hidden files (".name") are
  // none. A missing folder gives none.
  virtual FolderTemplates load_templates(std::string_view folder, std::size_t count) = 0;
};

// The installed platform's resources (Platform.hpp); throws std::logic_error when it has none.
Resources& resources();

}  // namespace shardsight::engine
