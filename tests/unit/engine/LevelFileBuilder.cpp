// Builds small glTF level files for tests and writes them with tinygltf's own writer.
#include "LevelFileBuilder.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// Tells how many values make one element, so the callers can turn a count of values into an
// accessor's count: 9 floats of VEC3 are 3 elements. Any type not named here counts as four, which
// fits VEC4.
std::size_t components(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    default:
      return 4;
  }
}

template <class T>
std::vector<std::uint8_t> bytes_of(const std::vector<T>& values) {
  std::vector<std::uint8_t> bytes(values.size() * sizeof(T));
  // With no values both data pointers may be null, and memcpy must not be given null even for zero
  // bytes.
  if (!bytes.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

}  // namespace

// Every other method reaches for buffer 0, mesh 0 or scene 0 by a fixed index, so these must exist
// before the first call.
LevelFileBuilder::LevelFileBuilder() {
  model.asset.version = "2.0";
  model.buffers.emplace_back();
  model.meshes.emplace_back();
  model.scenes.emplace_back();
  model.defaultScene = 0;
}

// Nine floats a list make three VEC3 elements each, 36 bytes, so the views start at 0, 36 and 72
// without padding. The primitive has no indices, so its vertices are drawn in stored order.
LevelFileBuilder LevelFileBuilder::one_triangle() {
  LevelFileBuilder level;
  const int positions = level.floats({0, 0, 0, 3, 0, 0, 0, 3, 0}, TINYGLTF_TYPE_VEC3);
  const int normals = level.floats({0, 0, -1, 0, 0, -1, 0, 0, -1}, TINYGLTF_TYPE_VEC3);
  const int colors = level.floats({1, 0, 0, 0, 1, 0, 0, 0, 1}, TINYGLTF_TYPE_VEC3);
  level.primitive({{"POSITION", positions}, {"NORMAL", normals}, {"COLOR_0", colors}});
  level.mesh_node();
  return level;
}

// Appends to the one shared buffer and returns the view's index. The offset is taken after the
// padding and before the bytes go in: with 3 bytes held, one zero is added and the view starts at
// 4. A stride of 0 means tightly packed.
int LevelFileBuilder::view(const std::vector<std::uint8_t>& bytes, std::size_t stride) {
  auto& data = model.buffers[0].data;
  // Every component type reads from an offset that its size divides.
  while (data.size() % 4 != 0) data.push_back(0);
  tinygltf::BufferView view;
  view.buffer = 0;
  view.byteOffset = data.size();
  view.byteLength = bytes.size();
  view.byteStride = stride;
  data.insert(data.end(), bytes.begin(), bytes.end());
  model.bufferViews.push_back(view);
  return static_cast<int>(model.bufferViews.size() - 1);
}

// The offset counts from the view's start and the count is in elements, not values. Nothing here
// compares them with the view's length, so the caller must choose ones that fit.
int LevelFileBuilder::accessor(int view, std::size_t offset, int component_type, int type,
                               std::size_t count, bool normalized) {
  tinygltf::Accessor accessor;
  accessor.bufferView = view;
  accessor.byteOffset = offset;
  accessor.componentType = component_type;
  accessor.type = type;
  accessor.count = count;
  accessor.normalized = normalized;
  model.accessors.push_back(accessor);
  return static_cast<int>(model.accessors.size() - 1);
}

int LevelFileBuilder::floats(const std::vector<float>& values, int type) {
  return accessor(view(bytes_of(values)), 0, TINYGLTF_COMPONENT_TYPE_FLOAT, type,
                  values.size() / components(type));
}

int LevelFileBuilder::unsigned_bytes(const std::vector<std::uint8_t>& values, int type,
                                     bool normalized) {
  return accessor(view(values), 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, type,
                  values.size() / components(type), normalized);
}

// When normalized, a reader takes 65535 as 1.0; otherwise the numbers stand as they are.
int LevelFileBuilder::unsigned_shorts(const std::vector<std::uint16_t>& values, int type,
                                      bool normalized) {
  return accessor(view(bytes_of(values)), 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, type,
                  values.size() / components(type), normalized);
}

int LevelFileBuilder::unsigned_ints(const std::vector<std::uint32_t>& values) {
  return accessor(view(bytes_of(values)), 0, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT,
                  TINYGLTF_TYPE_SCALAR, values.size());
}

// The reference points into the mesh's vector, so the next call may leave it dangling; change the
// primitive before adding another. Each named call adds a new material, even when the name was
// used before.
tinygltf::Primitive& LevelFileBuilder::primitive(std::map<std::string, int> attributes, int indices,
                                                 const std::string& material) {
  tinygltf::Primitive primitive;
  primitive.attributes = std::move(attributes);
  primitive.indices = indices;
  primitive.mode = TINYGLTF_MODE_TRIANGLES;
  if (!material.empty()) {
    tinygltf::Material named;
    named.name = material;
    model.materials.push_back(named);
    primitive.material = static_cast<int>(model.materials.size() - 1);
  }
  model.meshes[0].primitives.push_back(std::move(primitive));
  return model.meshes[0].primitives.back();
}

int LevelFileBuilder::node(tinygltf::Node node, int parent) {
  model.nodes.push_back(std::move(node));
  const int index = static_cast<int>(model.nodes.size() - 1);
  if (parent < 0) {
    model.scenes[0].nodes.push_back(index);
  } else {
    // The parent is looked up by index after the push, which may have moved the nodes. It must
    // have been added earlier.
    model.nodes[static_cast<std::size_t>(parent)].children.push_back(index);
  }
  return index;
}

int LevelFileBuilder::mesh_node(tinygltf::Node node, int parent) {
  node.mesh = 0;
  // The parameter hides the method of the same name, hence the explicit this.
  return this->node(std::move(node), parent);
}

std::filesystem::path LevelFileBuilder::write(const std::filesystem::path& file) const {
  std::filesystem::create_directories(file.parent_path());
  tinygltf::TinyGLTF writer;
  const bool binary = file.extension() == ".glb";
  // The flags embed images, embed buffers and indent the JSON; the last picks the binary form.
  if (!writer.WriteGltfSceneToFile(&model, file.string(), true, true, true, binary)) {
    throw std::runtime_error("could not write " + file.string());
  }
  return file;
}

std::string LevelFileBuilder::json() const {
  tinygltf::TinyGLTF writer;
  std::ostringstream out;
  // The stream writer leaves buffers as the model holds them: embedded when they have no uri.
  if (!writer.WriteGltfSceneToStream(&model, out, false, false)) {
    throw std::runtime_error("could not write the level's JSON");
  }
  return out.str();
}

// The file must not end in .glb, because its JSON text is searched for the first data URI. The uri
// goes in unescaped, and the JSON keeps the byte length of the builder's own buffer.
std::filesystem::path LevelFileBuilder::write_external(const std::filesystem::path& file,
                                                       const std::string& uri,
                                                       const std::filesystem::path& buffer) const {
  if (!buffer.empty()) {
    std::filesystem::create_directories(buffer.parent_path());
    std::ofstream(buffer, std::ios::binary)
        .write(reinterpret_cast<const char*>(model.buffers[0].data.data()),
               static_cast<std::streamsize>(model.buffers[0].data.size()));
  }
  // Written embedded, then pointed at the file: the writer would write the buffer itself.
  write(file);
  std::ifstream in(file);
  std::string json{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::size_t start = json.find("\"data:");
  // Base64 holds no quotes, so the next one closes the URI. If nothing was found, start + 1 wraps
  // to 0, and the check below still sees start.
  const std::size_t end = json.find('"', start + 1);
  if (start == std::string::npos || end == std::string::npos) {
    throw std::runtime_error("no data URI in " + file.string());
  }
  json.replace(start, end - start + 1, "\"" + uri + "\"");
  std::ofstream(file, std::ios::binary | std::ios::trunc) << json;
  return file;
}
