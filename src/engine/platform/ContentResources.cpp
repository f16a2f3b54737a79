// Packaged resources read from a content folder on disk.
#include "engine/platform/ContentResources.hpp"

#include "engine/render/GltfLoader.hpp"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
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

bool is_hidden(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return !name.empty() && name.front() == '.';
}

// The entries of a folder that `wanted` takes: the first `keep` of them by name, byte for byte,
// and how many there are in all. A folder of a million entries costs no more than `keep` of them.
struct Listing {
  std::vector<std::filesystem::path> first;
  std::size_t total = 0;
};

std::optional<Listing> list_folder(
    const std::filesystem::path& folder, std::size_t keep,
    const std::function<bool(const std::filesystem::directory_entry&)>& wanted) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  std::set<std::string> names;
  Listing listing;
  std::filesystem::directory_iterator it(folder, error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (!wanted(*it)) continue;
    ++listing.total;
    names.insert(it->path().filename().string());
    if (names.size() > keep) names.erase(std::prev(names.end()));
  }
  if (error) {
    throw std::runtime_error(folder.string() + ": cannot be listed: " + error.message());
  }
  for (const std::string& name : names) listing.first.push_back(folder / name);
  return listing;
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
  if (name.empty() || name == ".") {
    throw std::invalid_argument("resource path '" + std::string(path) + "' names no text");
  }
  const auto files = list_folder(
      wanted.parent_path(), SIZE_MAX, [&name](const std::filesystem::directory_entry& entry) {
        std::error_code type_error;
        const std::filesystem::path& file = entry.path();
        return file.stem() == name && file.has_extension() && entry.is_regular_file(type_error);
      });
  if (!files) return std::nullopt;

  const std::filesystem::path* best = nullptr;
  for (const auto& file : files->first) {
    // The list is in name order, so the first file of the best rank is the one.
    if (best == nullptr || extension_rank(file) < extension_rank(*best)) best = &file;
  }
  if (best == nullptr) return std::nullopt;

  std::ifstream in(*best, std::ios::binary);
  if (!in) throw std::runtime_error(best->string() + ": cannot be opened");
  return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FolderTemplates ContentResources::load_templates(std::string_view folder, std::size_t count) {
  // Whatever bears a level's name holds a level's place, a directory too: its template says
  // what it is, and the levels after it keep their numbers.
  const auto files = list_folder(resolve(folder), count + kUnreadNamesKept,
                                 [](const std::filesystem::directory_entry& entry) {
                                   return is_level_file(entry.path()) && !is_hidden(entry.path());
                                 });
  FolderTemplates found;
  if (!files) return found;
  for (const auto& file : files->first) {
    if (found.templates.size() < count) {
      found.templates.push_back(load_level_template(file));
    } else {
      found.unread_names.push_back(file.filename().string());
    }
  }
  found.unread = files->total - found.templates.size();
  return found;
}

}  // namespace shardsight::engine
