// One glTF accessor of a loaded file, read element by element with its stride and normalisation.
#include "engine/render/GltfAccessor.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace shardsight::engine {
namespace {

// Components per element; 0 marks a type the constructor refuses.
int component_count(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    default:
      return 0;
  }
}

// Bytes per component; 0 marks a component type the constructor refuses.
std::size_t component_size(int component_type) {
  switch (component_type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

// Copies the bytes out because an element may start at an address not aligned for T, where reading
// through a cast pointer would be undefined.
template <class T>
T load(const unsigned char* bytes) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

}  // namespace

// Checks the whole chain from accessor to view to buffer once, so that the reads need no range
// checks of their own; each failure throws with `what` in front. Only a pointer into the model's
// buffer is kept, so the model must outlive this accessor and its buffer data must not be
// reallocated.
GltfAccessor::GltfAccessor(const tinygltf::Model& model, int index, std::string what)
    : what_(std::move(what)) {
  auto fail = [&](const std::string& why) { throw std::runtime_error(what_ + " " + why); };
  if (index < 0 || static_cast<std::size_t>(index) >= model.accessors.size()) {
    fail("refers to accessor " + std::to_string(index) + ", which does not exist");
  }
  const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
  // A sparse accessor keeps replacement values elsewhere, which reading the buffer view alone
  // would miss.
  if (accessor.sparse.isSparse) fail("is a sparse accessor, which levels do not support");
  if (accessor.bufferView < 0 ||
      static_cast<std::size_t>(accessor.bufferView) >= model.bufferViews.size()) {
    fail("has no buffer view");
  }
  const tinygltf::BufferView& view =
      model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model.buffers.size()) {
    fail("has a buffer view without a buffer");
  }
  const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(view.buffer)];

  components_ = component_count(accessor.type);
  component_size_ = component_size(accessor.componentType);
  if (components_ == 0) fail("has an unsupported type (matrices are not vertex data)");
  if (component_size_ == 0) {
    fail("has an unknown component type " + std::to_string(accessor.componentType));
  }
  component_type_ = accessor.componentType;
  normalized_ = accessor.normalized;
  count_ = accessor.count;

  const std::size_t element_size = component_size_ * static_cast<std::size_t>(components_);
  // A stride of 0 means tightly packed: three floats then advance by 12 bytes. A smaller stride
  // than the element would make neighbours overlap.
  stride_ = view.byteStride == 0 ? element_size : view.byteStride;
  if (stride_ < element_size) {
    fail("has a byte stride of " + std::to_string(stride_) + ", less than its element size");
  }
  // The offset is compared first, so the subtraction after it cannot wrap below zero.
  if (view.byteOffset > buffer.data.size() ||
      view.byteLength > buffer.data.size() - view.byteOffset) {
    fail("has a buffer view beyond the end of its buffer");
  }
  // Counted so that no sum can wrap around, whatever the file claims.
  const std::size_t room =
      accessor.byteOffset <= view.byteLength ? view.byteLength - accessor.byteOffset : 0;
  // The last element needs only its own size, not a full stride. With 12-byte elements, stride 16
  // and room 60, (60 - 12) / 16 = 3, so four elements fit and the fourth ends at 3 * 16 + 12 = 60.
  // An empty accessor is let through before count_ - 1 could wrap.
  const bool fits =
      accessor.byteOffset <= view.byteLength &&
      (count_ == 0 || (room >= element_size && count_ - 1 <= (room - element_size) / stride_));
  if (!fits) fail("reads past the end of its buffer view");
  data_ = buffer.data.data() + view.byteOffset + accessor.byteOffset;
}

// Neither argument is checked: element must be below the count and component below the components
// per element.
const unsigned char* GltfAccessor::at(std::size_t element, int component) const {
  return data_ + element * stride_ + static_cast<std::size_t>(component) * component_size_;
}

// Floats come back as stored and plain integers by value; normalised ones are scaled, so an
// unsigned byte of 200 gives 200 without the flag and about 0.784 with it.
float GltfAccessor::read_float(std::size_t element, int component) const {
  const unsigned char* p = at(element, component);
  if (component_type_ == TINYGLTF_COMPONENT_TYPE_FLOAT) return load<float>(p);
  if (!normalized_) return static_cast<float>(integer(p));
  switch (component_type_) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return static_cast<float>(*p) / 255.0f;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return static_cast<float>(load<std::uint16_t>(p)) / 65535.0f;
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      // The signed range has one more negative value: -128 / 127 is about -1.008, so the clamp
      // makes both -128 and -127 give -1.
      return std::max(static_cast<float>(load<std::int8_t>(p)) / 127.0f, -1.0f);
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return std::max(static_cast<float>(load<std::int16_t>(p)) / 32767.0f, -1.0f);
    default:
      return static_cast<float>(load<std::uint32_t>(p)) / 4294967295.0f;
  }
}

// 64 bits hold the negative values and the full unsigned 32-bit range alike. The default case is
// the unsigned int, as both callers turn floats away first.
std::int64_t GltfAccessor::integer(const unsigned char* p) const {
  switch (component_type_) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
      return load<std::int8_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return *p;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
      return load<std::int16_t>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return load<std::uint16_t>(p);
    default:
      return load<std::uint32_t>(p);
  }
}

// Widens every unsigned size to 32 bits and ignores the normalised flag. Only the first component
// is read; signed and float accessors throw here, at the first read, not in the constructor.
std::uint32_t GltfAccessor::read_index(std::size_t element) const {
  switch (component_type_) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
      return static_cast<std::uint32_t>(integer(at(element, 0)));
    default:
      throw std::runtime_error(what_ + " does not hold unsigned integers");
  }
}

}  // namespace shardsight::engine
