// Level files: glTF 2.0 (.glb or .gltf) read into level models and level templates.
#include "engine/render/GltfLoader.hpp"

#include "engine/LineText.hpp"
#include "engine/render/GltfAccessor.hpp"
#include "engine/render/GltfReader.hpp"
#include "engine/render/LevelFileAccess.hpp"
#include "engine/render/LevelGeometryCheck.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace shardsight::engine {
namespace {

// Messages are written without a subject, because load_level_model puts the file or level name in
// front: "has no mesh node in its scene" becomes "cave.glb: has no mesh node in its scene".
[[noreturn]] void fail(const std::string& why) {
  throw std::runtime_error(why);
}

tinygltf::Model parse(const std::filesystem::path& file) {
  const std::vector<unsigned char> bytes = read_level_file(file);
  LevelFolderAccess access(file, bytes.size());
  return read_gltf(bytes, &access);
}

// The node whose mesh is the level, with its transform in the file's scene.
struct MeshNode {
  // A default MeshNode (no node, identity transform, scale 1) stands as the parent of the root
  // nodes, so a root's own transform comes through unchanged.
  int node = -1;
  glm::dmat4 world{1.0};
  // The product of the node scales down the hierarchy, kept beside the matrix because it cannot be
  // read back from it once rotations and uneven scales are mixed.
  glm::dvec3 scale{1.0};
};

// An absent property arrives as an empty vector and takes the fallback, as does one of any other
// length than three.
glm::dvec3 read_vec3(const std::vector<double>& v, glm::dvec3 fallback) {
  return v.size() == 3 ? glm::dvec3(v[0], v[1], v[2]) : fallback;
}

glm::dmat4 local_matrix(const tinygltf::Node& node) {
  // glTF and glm both store matrices column by column, so the sixteen numbers need no transposing.
  if (node.matrix.size() == 16) return glm::make_mat4(node.matrix.data());
  glm::dquat rotation{1.0, 0.0, 0.0, 0.0};
  if (node.rotation.size() == 4) {
    // glTF stores a quaternion as x, y, z, w while glm's constructor takes w first. It is
    // normalised because mat4_cast gives a pure rotation only for unit length.
    rotation = glm::normalize(
        glm::dquat(node.rotation[3], node.rotation[0], node.rotation[1], node.rotation[2]));
  }
  const glm::dmat4 translation = glm::translate(glm::dmat4(1.0), read_vec3(node.translation, {}));
  const glm::dmat4 scale = glm::scale(glm::dmat4(1.0), read_vec3(node.scale, glm::dvec3(1.0)));
  // Read from right to left: a point is scaled, then rotated, then moved, the order glTF
  // prescribes.
  return translation * glm::mat4_cast(rotation) * scale;
}

// A matrix node's scale is the length of each axis, a mirroring one taken as a negative x.
glm::dvec3 local_scale(const tinygltf::Node& node) {
  if (node.matrix.size() != 16) return read_vec3(node.scale, glm::dvec3(1.0));
  const glm::dmat3 m{glm::make_mat4(node.matrix.data())};
  // The columns of the matrix are where the x, y and z axes land. Columns of length 2, 3 and 4
  // with a negative determinant give the scale (-2, 3, 4).
  glm::dvec3 scale{glm::length(m[0]), glm::length(m[1]), glm::length(m[2])};
  if (glm::determinant(m) < 0.0) scale.x = -scale.x;
  return scale;
}

// The roots of the file's default scene, or of its first scene when the default is unset or out of
// range. A file without scenes gives every node that is no other node's child; nodes linked in a
// closed ring are all children and so yield no root.
std::vector<int> root_nodes(const tinygltf::Model& model) {
  if (!model.scenes.empty()) {
    const auto chosen = model.defaultScene >= 0 &&
                                static_cast<std::size_t>(model.defaultScene) < model.scenes.size()
                            ? static_cast<std::size_t>(model.defaultScene)
                            : 0;
    return model.scenes[chosen].nodes;
  }
  std::vector<bool> is_child(model.nodes.size(), false);
  for (const auto& node : model.nodes) {
    for (int child : node.children) {
      // A child index out of range is passed over here; collect_mesh_nodes refuses it when it
      // reaches the parent.
      if (child >= 0 && static_cast<std::size_t>(child) < is_child.size()) {
        is_child[static_cast<std::size_t>(child)] = true;
      }
    }
  }
  std::vector<int> roots;
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    if (!is_child[i]) roots.push_back(static_cast<int>(i));
  }
  return roots;
}

// Walks the hierarchy with a stack of its own: a file may chain its nodes as deep as it likes.
std::vector<MeshNode> collect_mesh_nodes(const tinygltf::Model& model) {
  // Each entry carries its parent's accumulated transform by value, so it does not depend on what
  // has been popped since.
  struct Visit {
    int index;
    MeshNode parent;
  };
  std::vector<Visit> due;
  const std::vector<int> roots = root_nodes(model);
  // Pushed in reverse, so that the last-in, first-out stack visits the roots in file order; the
  // children below are pushed the same way.
  for (auto root = roots.rbegin(); root != roots.rend(); ++root) due.push_back({*root, {}});
  std::vector<bool> visited(model.nodes.size(), false);
  std::vector<MeshNode> found;
  while (!due.empty()) {
    // A copy, since pop_back destroys the entry.
    const Visit visit = due.back();
    due.pop_back();
    const int index = visit.index;
    if (index < 0 || static_cast<std::size_t>(index) >= model.nodes.size()) {
      fail("refers to node " + std::to_string(index) + ", which does not exist");
    }
    const auto at = static_cast<std::size_t>(index);
    // Refuses a node shared by two parents as well as a cycle, which would otherwise keep the loop
    // running for ever.
    if (visited[at]) fail("has node " + std::to_string(index) + " in two places of its hierarchy");
    visited[at] = true;
    const tinygltf::Node& node = model.nodes[at];
    // Matrices multiply parent first; scales multiply axis by axis, so a parent scale of 2 over a
    // child scale of 3 gives 6.
    const MeshNode here{index, visit.parent.world * local_matrix(node),
                        visit.parent.scale * local_scale(node)};
    if (node.mesh >= 0) found.push_back(here);
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) {
      due.push_back({*child, here});
    }
  }
  return found;
}

// Settles what read_level relies on: one mesh node, a mesh index that exists, and a scale that can
// be divided by.
MeshNode find_mesh_node(const tinygltf::Model& model) {
  const std::vector<MeshNode> found = collect_mesh_nodes(model);
  if (found.empty()) fail("has no mesh node in its scene");
  if (found.size() > 1) {
    fail("has " + std::to_string(found.size()) + " mesh nodes; a level has exactly one");
  }
  const MeshNode& mesh_node = found.front();
  // The index is not negative, as collect_mesh_nodes keeps only nodes with a mesh, so the cast
  // cannot wrap and the upper bound is enough.
  if (static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(mesh_node.node)].mesh) >=
      model.meshes.size()) {
    fail("has a node whose mesh does not exist");
  }
  for (int axis = 0; axis < 3; ++axis) {
    // read_level divides by this scale. The test is on the accumulated product, so 1e-6 on a
    // parent and 1e-7 on its child are refused together.
    if (std::abs(mesh_node.scale[axis]) < 1e-12) fail("scales its mesh to nothing (a zero scale)");
  }
  return mesh_node;
}

float linear_to_srgb(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// The vertices of a flat triangle share their colour, so each channel keeps its last conversion;
// inputs are compared bit for bit, so a kept answer is exactly what linear_to_srgb gives.
class SrgbChannel {
 public:
  float operator()(float linear) {
    // Comparing bytes tells 0.0 from -0.0 and lets a NaN match itself, neither of which == would
    // do.
    if (!known_ || std::memcmp(&linear, &in_, sizeof linear) != 0) {
      in_ = linear;
      out_ = linear_to_srgb(linear);
      known_ = true;
    }
    return out_;
  }

 private:
  float in_ = 0.0f;
  float out_ = 0.0f;
  // False until the first conversion, so the starting values of in_ and out_ are never taken for a
  // kept answer.
  bool known_ = false;
};

// Used only to word the refusal in append_primitive, which lets TRIANGLES pass, so that mode has
// no case here.
const char* mode_name(int mode) {
  switch (mode) {
    case TINYGLTF_MODE_POINTS:
      return "POINTS";
    case TINYGLTF_MODE_LINE:
      return "LINES";
    case TINYGLTF_MODE_LINE_LOOP:
      return "LINE_LOOP";
    case TINYGLTF_MODE_LINE_STRIP:
      return "LINE_STRIP";
    case TINYGLTF_MODE_TRIANGLE_STRIP:
      return "TRIANGLE_STRIP";
    case TINYGLTF_MODE_TRIANGLE_FAN:
      return "TRIANGLE_FAN";
    default:
      return "an unknown mode";
  }
}

bool is_float_vec3(const GltfAccessor& a) {
  return a.component_type() == TINYGLTF_COMPONENT_TYPE_FLOAT && a.components() == 3;
}

bool is_colour(const GltfAccessor& a) {
  // Integers that are not normalised are refused because read_float gives them as plain values: a
  // byte of 128 would read as 128.0 and clamp to full brightness.
  const bool float_or_normalised =
      a.component_type() == TINYGLTF_COMPONENT_TYPE_FLOAT ||
      (a.normalized() && (a.component_type() == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                          a.component_type() == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
  return float_or_normalised && (a.components() == 3 || a.components() == 4);
}

// The primitive's vertices, moved by `bake`, appended to the mesh; returns how many.
std::size_t append_vertices(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                            const std::string& name, const glm::dmat4& bake, Mesh& mesh) {
  // All missing attributes are gathered before failing, so one message names them together, as in
  // "NORMAL, COLOR_0".
  std::string missing;
  for (const char* attribute : {"POSITION", "NORMAL", "COLOR_0"}) {
    if (primitive.attributes.count(attribute) == 0) {
      missing += missing.empty() ? attribute : std::string(", ") + attribute;
    }
  }
  if (!missing.empty()) {
    fail(name + " has no " + missing + "; a level needs POSITION, NORMAL and COLOR_0");
  }

  // The check above guarantees that at() finds all three attributes.
  const GltfAccessor positions(model, primitive.attributes.at("POSITION"), "POSITION of " + name);
  const GltfAccessor normals(model, primitive.attributes.at("NORMAL"), "NORMAL of " + name);
  const GltfAccessor colors(model, primitive.attributes.at("COLOR_0"), "COLOR_0 of " + name);
  if (!is_float_vec3(positions)) fail(positions.what() + " is not float vec3");
  if (!is_float_vec3(normals)) fail(normals.what() + " is not float vec3");
  if (!is_colour(colors)) {
    fail(colors.what() + " is not vec3 or vec4 of float or normalised unsigned byte or short");
  }
  const std::size_t count = positions.count();
  // The loop below reads all three accessors with the same vertex number, so their counts must
  // agree.
  if (normals.count() != count || colors.count() != count) {
    fail(name + " has " + std::to_string(count) + " positions but " +
         std::to_string(normals.count()) + " normals and " + std::to_string(colors.count()) +
         " colours");
  }

  // Normals need the inverse transpose to stay perpendicular to their surface under uneven
  // scaling: stretching x by 2 turns the direction (1, 1, 0) into (0.5, 1, 0). The 3×3 part leaves
  // out the translation, which must not move a direction.
  const glm::dmat3 normal_bake = glm::transpose(glm::inverse(glm::dmat3(bake)));
  // One converter for each channel; a shared one would see red, green and blue in turn and seldom
  // find its last input again.
  SrgbChannel red, green, blue;
  for (std::size_t v = 0; v < count; ++v) {
    const glm::dvec3 p{positions.read_float(v, 0), positions.read_float(v, 1),
                       positions.read_float(v, 2)};
    glm::dvec3 n = normal_bake * glm::dvec3{normals.read_float(v, 0), normals.read_float(v, 1),
                                            normals.read_float(v, 2)};
    const double length = glm::length(n);
    // A normal of zero length stays zero, where dividing would make it NaN.
    if (length > 0.0) n /= length;
    // The arithmetic is in double and narrows to float only here, once the whole transform is
    // applied.
    mesh.positions.push_back(Vec3(glm::dvec3(bake * glm::dvec4(p, 1.0))));
    mesh.normals.push_back(Vec3(n));
    // Alpha is coverage, not light, so it is clamped but not put through the sRGB curve; a vec3
    // colour is opaque.
    const float alpha =
        colors.components() == 4 ? std::clamp(colors.read_float(v, 3), 0.0f, 1.0f) : 1.0f;
    mesh.colors.push_back(Color{red(colors.read_float(v, 0)), green(colors.read_float(v, 1)),
                                blue(colors.read_float(v, 2)), alpha});
  }
  return count;
}

// The primitive's triangles as indices into the mesh, whose vertices it has from `base` on.
std::vector<std::uint32_t> read_triangles(const tinygltf::Model& model,
                                          const tinygltf::Primitive& primitive,
                                          const std::string& name, std::size_t base,
                                          std::size_t count) {
  std::vector<std::uint32_t> triangles;
  // Without indices, each three consecutive vertices form a triangle: base 10 and count 6 give 10
  // to 15.
  if (primitive.indices < 0) {
    triangles.reserve(count);
    for (std::size_t v = 0; v < count; ++v) {
      triangles.push_back(static_cast<std::uint32_t>(base + v));
    }
  } else {
    const GltfAccessor indices(model, primitive.indices, "indices of " + name);
    if (indices.components() != 1 ||
        (indices.component_type() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         indices.component_type() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         indices.component_type() != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
      fail(indices.what() + " are not unsigned byte, short or int scalars");
    }
    triangles.reserve(indices.count());
    for (std::size_t i = 0; i < indices.count(); ++i) {
      const std::uint32_t index = indices.read_index(i);
      // Tested before the base is added, against this primitive's own count; the sum might
      // otherwise fall on another primitive's vertex or past the end of the mesh.
      if (index >= count) {
        fail(indices.what() + " name vertex " + std::to_string(index) + " of only " +
             std::to_string(count));
      }
      // The file numbers vertices from the start of the primitive, the mesh from its first
      // primitive: with base 24, index 3 becomes 27.
      triangles.push_back(static_cast<std::uint32_t>(base + index));
    }
  }
  // Covers both ways above: seven vertices without indices are refused just as seven indices are.
  if (triangles.size() % 3 != 0) {
    fail(name + " has " + std::to_string(triangles.size()) +
         " vertex indices, which is not whole triangles");
  }
  return triangles;
}

// Appends one primitive to the mesh as a new sub-mesh.
void append_primitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                      const std::string& name, const glm::dmat4& bake, Mesh& mesh) {
  // A mode of -1 is one left unset, for which glTF's default is TRIANGLES.
  if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
    fail(name + " draws " + mode_name(primitive.mode) + "; a level is drawn as TRIANGLES");
  }
  // Taken before append_vertices grows the mesh, as it is where this primitive's vertices begin.
  const std::size_t base = mesh.positions.size();
  const std::size_t count = append_vertices(model, primitive, name, bake, mesh);
  mesh.submeshes.push_back(read_triangles(model, primitive, name, base, count));
}

// The counts the file claims, told before a vertex is read: a file may claim far more than a
// level can hold and still be small.
void check_declared_size(const tinygltf::Model& model, const tinygltf::Mesh& mesh) {
  // An accessor that is absent or out of range counts as zero, since this check is about size
  // alone.
  auto count_of = [&model](int accessor) -> std::size_t {
    return accessor >= 0 && static_cast<std::size_t>(accessor) < model.accessors.size()
               ? model.accessors[static_cast<std::size_t>(accessor)].count
               : 0;
  };
  std::size_t vertices = 0, triangles = 0;
  for (const tinygltf::Primitive& primitive : mesh.primitives) {
    const auto position = primitive.attributes.find("POSITION");
    const std::size_t here =
        position == primitive.attributes.end() ? 0 : count_of(position->second);
    // Primitives that share an accessor are counted each time, because append_vertices copies the
    // vertices for each of them.
    vertices += here;
    // Three indices make a triangle, or three vertices where there are no indices: 4 vertices with
    // 6 indices count as 2 triangles, 9 vertices alone as 3.
    triangles += (primitive.indices >= 0 ? count_of(primitive.indices) : here) / 3;
  }
  if (triangles > kLevelTriangleLimit) {
    fail("has " + std::to_string(triangles) + " triangles; a level may have " +
         std::to_string(kLevelTriangleLimit) + " at most");
  }
  if (vertices > kLevelVertexLimit) {
    fail("has " + std::to_string(vertices) + " vertices; a level may have " +
         std::to_string(kLevelVertexLimit) + " at most");
  }
}

// Turns the parsed file into a level: find the one mesh node, check the claimed size, append each
// primitive as a sub-mesh, then check the finished geometry. The stem serves to name materials
// that have no name of their own.
LevelModel read_level(const tinygltf::Model& model, const std::string& stem) {
  const MeshNode mesh_node = find_mesh_node(model);
  const auto mesh_index =
      static_cast<std::size_t>(model.nodes[static_cast<std::size_t>(mesh_node.node)].mesh);
  const tinygltf::Mesh& source = model.meshes[mesh_index];
  if (source.primitives.empty()) fail("has a mesh without primitives");

  // The object shows its mesh at the node's scale, so what the scale leaves of the world
  // transform goes into the vertices: scale × bake = world.
  const glm::dmat4 bake = glm::scale(glm::dmat4(1.0), 1.0 / mesh_node.scale) * mesh_node.world;
  const std::string mesh_name = source.name.empty()
                                    ? "mesh " + std::to_string(mesh_index)
                                    : "mesh '" + printable_for_line(source.name, 60) + "'";

  // Must come before the loop, which allocates and fills the mesh according to the accessors'
  // counts.
  check_declared_size(model, source);
  auto mesh = std::make_shared<Mesh>();
  LevelModel level;
  for (std::size_t i = 0; i < source.primitives.size(); ++i) {
    const tinygltf::Primitive& primitive = source.primitives[i];
    append_primitive(model, primitive, "primitive " + std::to_string(i) + " of " + mesh_name, bake,
                     *mesh);
    // A primitive without a usable material name gets the stem and its number, such as "cave 0".
    // One name is added for each primitive, so names and sub-meshes share their indices.
    const bool named = primitive.material >= 0 &&
                       static_cast<std::size_t>(primitive.material) < model.materials.size() &&
                       !model.materials[static_cast<std::size_t>(primitive.material)].name.empty();
    level.material_names.push_back(
        named ? model.materials[static_cast<std::size_t>(primitive.material)].name
              : stem + " " + std::to_string(i));
  }
  // The part of the transform that bake took out of the vertices. For a node moved by 10 and
  // scaled by 2 along x, a vertex at 1 belongs at 12; bake stores it as 6, and this scale brings
  // it back to 12.
  level.scale = Vec3(mesh_node.scale);
  check_level_geometry(*mesh, level.scale);
  // The move comes last, since it leaves the local pointer empty and the geometry check above
  // still reads through it.
  level.mesh = std::move(mesh);
  return level;
}

}  // namespace

LevelModel load_level_model(const std::filesystem::path& file) {
  try {
    return read_level(parse(file), file.stem().string());
  } catch (const std::exception& e) {
    // Whatever standard exception arises on the way leaves as a runtime_error that begins with the
    // path.
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

LevelModel load_level_model(const std::vector<unsigned char>& bytes, const std::string& name) {
  try {
    // Checked before parsing, so an oversized level costs no parsing work.
    if (bytes.size() > kLevelFileByteLimit) {
      fail("is " + std::to_string(bytes.size()) + " bytes; a level may have " +
           std::to_string(kLevelFileByteLimit) + " at most");
    }
    // Bytes from memory have no folder beside them, so the reader gets no file access. The name
    // takes the place of the file's stem for unnamed materials.
    return read_level(read_gltf(bytes, nullptr), name);
  } catch (const std::exception& e) {
    throw std::runtime_error(name + ": " + e.what());
  }
}

namespace {

// Loads at once and turns a standard exception from the load into a template that carries the
// fault, so a caller listing many levels need not stop at a bad one.
Template level_template(std::string name, const std::function<LevelModel()>& load) {
  Template level;
  level.name = std::move(name);
  try {
    auto model = std::make_shared<const LevelModel>(load());
    // The closure shares ownership of the loaded model, so copies of the template reuse it and the
    // file is not read again for each build.
    level.build = [model](SceneObject& root) { model->build(root); };
  } catch (const std::exception& e) {
    level.fault = e.what();
    // The closure holds its own copy of the message, so it stays valid when the template is copied
    // or moved; building the level then throws that message.
    level.build = [fault = level.fault](SceneObject&) { throw std::runtime_error(fault); };
  }
  return level;
}

}  // namespace

Template load_level_template(const std::filesystem::path& file) {
  // Capturing by reference is sound here and in the overload below because level_template calls
  // the loader before it returns and does not keep it.
  return level_template(file.stem().string(), [&file] { return load_level_model(file); });
}

Template load_level_template(const std::vector<unsigned char>& bytes, const std::string& name) {
  return level_template(name, [&] { return load_level_model(bytes, name); });
}

}  // namespace shardsight::engine
