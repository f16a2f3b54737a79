// Level reading through tinygltf.
#include "polyize/LevelFile.hpp"

#include <tiny_gltf.h>

#include <cstring>
#include <stdexcept>

namespace shardsight::tools {
namespace {

// Component k of element i of an accessor, as a float (normalised integers mapped to 0..1).
float component(const tinygltf::Model& model, const tinygltf::Accessor& accessor, size_t i, int k) {
  const tinygltf::BufferView& view = model.bufferViews.at(accessor.bufferView);
  const tinygltf::Buffer& buffer = model.buffers.at(view.buffer);
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  const int count = tinygltf::GetNumComponentsInType(accessor.type);
  const size_t stride = view.byteStride ? view.byteStride : static_cast<size_t>(size * count);
  const size_t at =
      view.byteOffset + accessor.byteOffset + i * stride + static_cast<size_t>(k * size);
  if (at + size > buffer.data.size()) throw std::runtime_error("accessor reaches past its buffer");
  const unsigned char* p = buffer.data.data() + at;
  switch (accessor.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return accessor.normalized ? p[0] / 255.0f : p[0];
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      std::uint16_t v;
      std::memcpy(&v, p, 2);
      return accessor.normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      std::uint32_t v;
      std::memcpy(&v, p, 4);
      return static_cast<float>(v);
    }
    default:
      throw std::runtime_error("unsupported component type " +
                               std::to_string(accessor.componentType));
  }
}

}  // namespace

LevelMesh read_level(const std::string& path) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string error, warning;
  const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                         : loader.LoadASCIIFromFile(&model, &error, &warning, path);
  if (!ok) throw std::runtime_error(path + ": " + (error.empty() ? "not a glTF file" : error));
  if (model.meshes.empty()) throw std::runtime_error(path + ": no mesh");
  LevelMesh mesh;
  try {
    for (const tinygltf::Primitive& primitive : model.meshes[0].primitives) {
      const auto position = primitive.attributes.find("POSITION");
      const auto colour = primitive.attributes.find("COLOR_0");
      const auto normal = primitive.attributes.find("NORMAL");
      if (position == primitive.attributes.end() || colour == primitive.attributes.end() ||
          normal == primitive.attributes.end())
        throw std::runtime_error("a primitive lacks POSITION, NORMAL or COLOR_0");
      const tinygltf::Accessor& pos = model.accessors.at(position->second);
      const tinygltf::Accessor& col = model.accessors.at(colour->second);
      const tinygltf::Accessor& nrm = model.accessors.at(normal->second);
      const int col_count = tinygltf::GetNumComponentsInType(col.type);
      std::vector<size_t> order;
      if (primitive.indices >= 0) {
        const tinygltf::Accessor& idx = model.accessors.at(primitive.indices);
        for (size_t i = 0; i < idx.count; ++i)
          order.push_back(static_cast<size_t>(component(model, idx, i, 0)));
      } else {
        for (size_t i = 0; i < pos.count; ++i) order.push_back(i);
      }
      for (size_t v : order) {
        if (v >= pos.count || v >= col.count || v >= nrm.count)
          throw std::runtime_error("an index points past the vertices");
        for (int k = 0; k < 3; ++k) mesh.positions.push_back(component(model, pos, v, k));
        for (int k = 0; k < 3; ++k) mesh.normals.push_back(component(model, nrm, v, k));
        for (int k = 0; k < 4; ++k)
          mesh.colours.push_back(k < col_count ? component(model, col, v, k) : 1.0f);
      }
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  return mesh;
}

}  // namespace shardsight::tools
