// Builds small glTF level files for tests and writes them with tinygltf's own writer.
#pragma once

#include <tiny_gltf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

class LevelFileBuilder {
 public:
  // An empty file: one buffer, one mesh without primitives, one scene without nodes.
  LevelFileBuilder();

  // A level of one triangle at (0, 0, 0), (3, 0, 0), (0, 3, 0), facing -z, coloured by float
  // vec3 red, green and blue, under one top-level mesh node.
  static LevelFileBuilder one_triangle();

  // An accessor over a buffer view of its own.
  int floats(const std::vector<float>& values, int type);
  int unsigned_bytes(const std::vector<std::uint8_t>& values, int type, bool normalized);
  int unsigned_shorts(const std::vector<std::uint16_t>& values, int type, bool normalized);
  int unsigned_ints(const std::vector<std::uint32_t>& values);

  // A buffer view over `bytes`, and an accessor reading `count` elements of it from `offset`.
  int view(const std::vector<std::uint8_t>& bytes, std::size_t stride = 0);
  int accessor(int view, std::size_t offset, int component_type, int type, std::size_t count,
               bool normalized = false);

  // A primitive of the mesh, drawing triangles, with a material of that name when one is given.
  tinygltf::Primitive& primitive(std::map<std::string, int> attributes, int indices = -1,
                                 const std::string& material = {});

  // A node, at the scene's top level when it has no parent; returns its index.
  int node(tinygltf::Node node, int parent = -1);
  // A node showing the mesh.
  int mesh_node(tinygltf::Node node = {}, int parent = -1);

  // Binary for a .glb file, JSON with embedded base64 buffers otherwise.
  std::filesystem::path write(const std::filesystem::path& file) const;
  // The JSON of a .gltf file, buffers embedded, on one line.
  std::string json() const;
  // A .gltf file whose buffer is the file `uri` names, relative to the .gltf's folder, written
  // there when `buffer` is given (else the uri names whatever a test puts there).
  std::filesystem::path write_external(const std::filesystem::path& file, const std::string& uri,
                                       const std::filesystem::path& buffer = {}) const;

  tinygltf::Model model;
};
