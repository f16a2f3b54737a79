// What a test's game scene is built from: the test's own content folder (two free packs, four
// premium packs, one theme), the game's own string table and assembled art, and whatever texts
// and level templates the test serves in their place.
#pragma once

#include "engine/platform/ContentResources.hpp"
#include "engine/platform/Resources.hpp"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::test {

using TextMap = std::map<std::string, std::string, std::less<>>;

// The sprites, fonts and sounds the scene assembly hands out.
inline std::filesystem::path AssembledArt() {
  return SHARDSIGHT_CONTENT_BUILD_DIR;
}

class SceneResources : public engine::Resources {
 public:
  // `texts` stand in for the files of their paths, read as they are at each load, so that a
  // test may change them while the resources are installed.
  explicit SceneResources(const TextMap& texts) : texts_(texts) {}

  // The level templates of each pack folder; a folder not listed holds no levels.
  std::map<std::string, std::vector<engine::Template>, std::less<>> folders;

  std::optional<std::string> load_text(std::string_view path) override {
    if (const auto held = texts_.find(path); held != texts_.end()) return held->second;
    if (path == "localized_texts/LStrings") return shipped_.load_text(path);
    return own_.load_text(path);
  }
  engine::FolderTemplates load_templates(std::string_view folder, std::size_t count) override {
    engine::FolderTemplates read;
    const auto found = folders.find(folder);
    if (found == folders.end()) return read;
    for (const engine::Template& level : found->second) {
      if (read.templates.size() < count) {
        read.templates.push_back(level);
      } else if (++read.unread <= engine::kUnreadNamesKept) {
        read.unread_names.push_back(level.name);
      }
    }
    return read;
  }

 private:
  const TextMap& texts_;
  engine::ContentResources own_{std::filesystem::path(SHARDSIGHT_SOURCE_DIR) /
                                "tests/unit/game/content"};
  engine::ContentResources shipped_{std::filesystem::path(SHARDSIGHT_SOURCE_DIR) / "content"};
};

}  // namespace shardsight::test
