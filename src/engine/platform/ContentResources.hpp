// Packaged resources read from a content folder on disk.
#pragma once

#include "engine/platform/Resources.hpp"

#include <filesystem>

namespace shardsight::engine {

class ContentResources : public Resources {
 public:
  explicit ContentResources(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }

  // "localized_texts/LStrings" reads <root>/localized_texts/LStrings.<extension>. When several
  // extensions are there, .xml wins over .json over .txt over the rest, and among the rest the
  // first file name in byte order, so the choice never depends on the file system.
  std::optional<std::string> load_text(std::string_view path) override;

  // The first `count` .glb and .gltf entries of <root>/<folder>, in byte order of the names,
  // read at once; the rest are counted, never read. An entry that is not a level (a broken file,
  // a directory) still takes its place: its template throws when instantiated. Hidden entries
  // (what macOS leaves on a stick as "._00-apple.glb") take none.
  FolderTemplates load_templates(std::string_view folder, std::size_t count) override;

 private:
  // Throws std::invalid_argument for a path that is absolute or climbs out of the root.
  std::filesystem::path resolve(std::string_view relative) const;

  std::filesystem::path root_;
};

}  // namespace shardsight::engine
