// The desktop's own levels, one level file each in the data folder.
#include "engine/platform/desktop/FolderOwnLevelStorage.hpp"

#include "engine/render/GltfLoader.hpp"
#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>

namespace shardsight::engine {
namespace {

// Each level is a .glb file named by its key, and a separate text list records the order. Paths to
// level files come from file_of, which throws on a malformed key. keys() takes the folder's
// contents as the truth and uses the list for ordering alone. write and remove change the level
// file first, then save a list rebuilt from keys(), so a stop between the two steps leaves a stale
// list that the next keys() call still reconciles with the files.
constexpr const char* kOrderFile = "order";

void write_whole(const std::filesystem::path& file, const void* bytes, std::size_t size) {
  const std::filesystem::path temporary = file.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    // Pushes the buffered bytes out now, so a full disk shows in the check below; the stream's
    // destructor would swallow that error. The inner block closes the file before it is renamed.
    out.flush();
    if (!out) throw std::runtime_error("cannot write " + temporary.string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    throw std::runtime_error("cannot write " + file.string());
  }
}

}  // namespace

bool is_own_level_key(const std::string& key) {
  if (key.size() != 11 || key[0] != 'u') return false;
  return std::all_of(key.begin() + 1, key.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

FolderOwnLevelStorage::FolderOwnLevelStorage(std::filesystem::path data_dir)
    : folder_(std::move(data_dir) / folder_name) {}

std::filesystem::path FolderOwnLevelStorage::file_of(const std::string& key) const {
  if (!is_own_level_key(key)) throw std::runtime_error("\"" + key + "\" is not an own level's key");
  return folder_ / (key + ".glb");
}

std::vector<std::string> FolderOwnLevelStorage::listed_keys() const {
  std::vector<std::string> keys;
  // A missing list fails the first getline and gives no keys, so every level then counts as
  // unlisted.
  std::ifstream in(folder_ / kOrderFile);
  for (std::string line; std::getline(in, line);) {
    // Malformed lines are skipped, and the first of two equal lines decides the place.
    if (is_own_level_key(line) && std::find(keys.begin(), keys.end(), line) == keys.end()) {
      keys.push_back(line);
    }
  }
  return keys;
}

std::vector<std::string> FolderOwnLevelStorage::keys() {
  std::set<std::string> present;
  std::error_code error;
  // With the error code, a folder that does not exist yet yields no entries instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
    const std::filesystem::path& path = entry.path();
    if (path.extension() == ".glb" && is_own_level_key(path.stem().string())) {
      present.insert(path.stem().string());
    }
  }
  std::vector<std::string> keys;
  for (const std::string& key : listed_keys()) {
    // erase returns 1 when the key has a file, and leaves in the set just the unlisted ones,
    // already sorted. With files a, b, c and the list c, x, a the result is c, a, b.
    if (present.erase(key) != 0) keys.push_back(key);
  }
  keys.insert(keys.end(), present.begin(), present.end());
  return keys;
}

maker::LevelMesh FolderOwnLevelStorage::read(const std::string& key) {
  const LevelModel model = load_level_model(file_of(key));
  const Mesh& source = *model.mesh;
  maker::LevelMesh mesh;
  // The loader gives colours as drawn on screen (sRGB); a level mesh keeps them linear.
  for (const std::vector<std::uint32_t>& indices : source.submeshes) {
    // Indexing is undone: each index appends its own corner, so shared vertices are repeated. Six
    // indices give 18 position values, 18 normal values and 24 colour values.
    for (const std::uint32_t v : indices) {
      for (int k = 0; k < 3; ++k) mesh.positions.push_back(source.positions[v][k] * model.scale[k]);
      for (int k = 0; k < 3; ++k) mesh.normals.push_back(source.normals[v][k]);
      for (int k = 0; k < 3; ++k)
        mesh.colours.push_back(maker::srgb_to_linear(source.colors[v][k]));
      // Alpha is not an sRGB value, so it is copied unconverted.
      mesh.colours.push_back(source.colors[v][3]);
    }
  }
  return mesh;
}

void FolderOwnLevelStorage::write(const std::string& key, const maker::LevelMesh& mesh) {
  // Comes first so that a malformed key throws before anything is created on disk.
  const std::filesystem::path file = file_of(key);
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) throw std::runtime_error("cannot make the folder " + folder_.string());
  const std::vector<unsigned char> bytes = maker::encode_glb(mesh, key);
  write_whole(file, bytes.data(), bytes.size());
  // Read after the level is written, so the scan normally includes the new key. A level that is
  // overwritten keeps its listed place.
  std::vector<std::string> order = keys();
  if (std::find(order.begin(), order.end(), key) == order.end()) order.push_back(key);
  write_order(order);
}

void FolderOwnLevelStorage::remove(const std::string& key) {
  std::error_code error;
  // A file that is already gone sets no error, so the list is still rewritten without the key.
  std::filesystem::remove(file_of(key), error);
  if (error) throw std::runtime_error("cannot delete " + file_of(key).string());
  std::vector<std::string> order = keys();
  order.erase(std::remove(order.begin(), order.end(), key), order.end());
  write_order(order);
}

void FolderOwnLevelStorage::write_order(const std::vector<std::string>& keys) const {
  std::string text;
  for (const std::string& key : keys) text += key + "\n";
  write_whole(folder_ / kOrderFile, text.data(), text.size());
}

}  // namespace shardsight::engine
