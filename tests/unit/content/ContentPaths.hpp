// Where the content tests find the committed content, the assembled content and its lists.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace shardsight::content_test {

inline std::filesystem::path source_content() {
  return std::filesystem::path(SHARDSIGHT_SOURCE_DIR) / "content";
}

inline std::filesystem::path built_content() {
  return std::filesystem::path(SHARDSIGHT_CONTENT_BUILD_DIR);
}

inline std::filesystem::path levels_root() {
  return source_content() / "PolyObjects" / "Free";
}

inline nlohmann::json read_json(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path.string() + ": missing");
  return nlohmann::json::parse(in);
}

inline std::vector<unsigned char> read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pack folders in menu-independent catalogue order: free packs, then premium packs.
inline std::vector<std::string> catalogue_folders() {
  const nlohmann::json catalogue = read_json(source_content() / "catalogue.json");
  std::vector<std::string> folders;
  for (const char* list : {"freePacks", "premiumPacks"})
    for (const auto& pack : catalogue.at(list)) folders.push_back(pack.at("folderName"));
  return folders;
}

// The level files of a pack folder, sorted by file name as the game lists them.
inline std::vector<std::filesystem::path> level_files(const std::string& folder) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = levels_root() / folder;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".glb" || ext == ".gltf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace shardsight::content_test
