// One glTF accessor of a loaded file, read element by element with its stride and normalisation.
// It reads the model's buffers in place, so the model must outlive it.
#pragma once

#include <tiny_gltf.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace shardsight::engine {

class GltfAccessor {
 public:
  // Checks that the accessor's bytes lie inside its buffer; throws std::runtime_error naming
  // `what` ("POSITION of primitive 0") when it cannot be read.
  GltfAccessor(const tinygltf::Model& model, int index, std::string what);

  const std::string& what() const { return what_; }
  std::size_t count() const { return count_; }
  // 1 for SCALAR, 2 to 4 for VEC2 to VEC4.
  int components() const { return components_; }
  int component_type() const { return component_type_; }
  bool normalized() const { return normalized_; }

  // A float component; a normalised integer one mapped to [0, 1] (signed: [-1, 1]); any other
  // integer as its value.
  float read_float(std::size_t element, int component) const;
  // An unsigned integer component.
  std::uint32_t read_index(std::size_t element) const;

 private:
  const unsigned char* at(std::size_t element, int component) const;
  std::int64_t integer(const unsigned char* p) const;

  std::string what_;
  const unsigned char* data_ = nullptr;
  std::size_t count_ = 0;
  std::size_t stride_ = 0;
  std::size_t component_size_ = 0;
  int components_ = 0;
  int component_type_ = 0;
  bool normalized_ = false;
};

}  // namespace shardsight::engine
