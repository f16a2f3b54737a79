// Packaged resources read from a content folder on disk.
#include "engine/platform/ContentResources.hpp"

#include "engine/render/GltfLoader.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace shardsight::engine {
namespace {

// Finds files under a content root and reads them as texts or level templates. Both loaders first
// pass the requested path through resolve(), which keeps its text relative to the root, then get a
// name-sorted listing from list_folder(). Texts are chosen by stem and extension rank, while
// levels are taken by extension alone. A missing folder gives no text or an empty list, but a
// listing that fails midway throws.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A lower rank wins. Case is ignored, so ".XML" ranks 0 like ".xml".
int extension_rank(const std::filesystem::path& file) {
  const std::string extension = lower(file.extension().string());
  if (extension == ".xml") return 0;
  if (extension == ".json") return 1;
  if (extension == ".txt") return 2;
  return 3;
}

bool is_level_file(const std::filesystem::path& file) {
  const std::string extension = lower(file.extension().string());
  return extension == ".glb" || extension == ".gltf";
}

// The entries of a folder that `wanted` takes, sorted by name byte for byte; nullopt when there
// is no folder.
std::optional<std::vector<std::filesystem::path>> list_folder(
    const std::filesystem::path& folder,
    const std::function<bool(const std::filesystem::directory_entry&)>& wanted) {
  std::error_code error;
  // With an error code this does not throw: a missing folder, a plain file and a path that cannot
  // be examined all give nullopt.
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  std::vector<std::filesystem::path> files;
  std::filesystem::directory_iterator it(folder, error);
  // A failed increment also ends the loop, so the error has to be checked afterwards, or a partial
  // listing would pass for a full one.
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (wanted(*it)) files.push_back(it->path());
  }
  if (error) {
    throw std::runtime_error(folder.string() + ": cannot be listed: " + error.message());
  }
  // Directory iteration has no specified order; sorting makes the choice of text and the numbering
  // of levels repeatable.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.filename().string() < b.filename().string();
  });
  return files;
}

std::optional<std::vector<std::filesystem::path>> list_files(const std::filesystem::path& folder) {
  return list_folder(folder, [](const std::filesystem::directory_entry& entry) {
    std::error_code type_error;
    return entry.is_regular_file(type_error);
  });
}

}  // namespace

ContentResources::ContentResources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path ContentResources::resolve(std::string_view relative) const {
  const std::filesystem::path path{std::string(relative)};
  // Appending an absolute path with / would replace root_ instead of extending it.
  if (path.has_root_path()) {
    throw std::invalid_argument(
        "resource path '" + path.string() +
        "' is absolute; resources are named relative to the content folder");
  }
  // Whole components are compared, so "a/../b" is refused while a name such as "a..b" passes.
  for (const auto& part : path) {
    if (part == "..") {
      throw std::invalid_argument("resource path '" + path.string() +
                                  "' climbs out of the content folder");
    }
  }
  return root_ / path;
}

std::optional<std::string> ContentResources::load_text(std::string_view path) {
  const std::filesystem::path wanted = resolve(path);
  const std::string name = wanted.filename().string();
  // A path ending in a slash, or an empty one, has no file name to match against.
  if (name.empty() || name == ".") {
    throw std::invalid_argument("resource path '" + std::string(path) + "' names no text");
  }
  const auto files = list_files(wanted.parent_path());
  if (!files) return std::nullopt;

  const std::filesystem::path* best = nullptr;
  for (const auto& file : *files) {
    // The stem drops just the last extension: "LStrings" matches "LStrings.xml" but not
    // "LStrings.de.xml".
    if (file.stem() != name || !file.has_extension()) continue;
    // The list is in name order, so the first file of the best rank is the one.
    if (best == nullptr || extension_rank(file) < extension_rank(*best)) best = &file;
  }
  if (best == nullptr) return std::nullopt;

  // Binary mode keeps the bytes as stored, without line-ending conversion.
  std::ifstream in(*best, std::ios::binary);
  if (!in) throw std::runtime_error(best->string() + ": cannot be opened");
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Template> ContentResources::load_templates(std::string_view folder) {
  // Whatever bears a level's name holds a level's place, a directory too: its template says
  // what it is, and the levels after it keep their numbers.
  const auto files = list_folder(
      resolve(folder),
      [](const std::filesystem::directory_entry& entry) { return is_level_file(entry.path()); });
  std::vector<Template> templates;
  if (!files) return templates;
  for (const auto& file : *files) templates.push_back(load_level_template(file));
  return templates;
}

}  // namespace shardsight::engine
