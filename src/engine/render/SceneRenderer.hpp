// Turns the scene into draws: the world under the main camera, then every canvas in order.
//
// World meshes are grouped by material, so a level of any number of pieces costs one draw call
// per material; trails and particles follow with blending. Below a canvas, widgets and meshes
// draw in hierarchy order without depth, merging neighbours that share a state.
#pragma once

#include "engine/render/DrawList.hpp"
#include "engine/render/Renderer.hpp"

#include <cstdint>
#include <vector>

namespace shardsight::engine {

class Scene;
class SceneObject;
class Material;
class MeshFilter;
class MeshRenderer;
class Transform;

class SceneRenderer {
 public:
  // Draws one frame of `scene` with `renderer`, at the screen's current size.
  void render(const Scene& scene, Renderer& renderer);

 private:
  void collect_world(const SceneObject& object);
  void collect_ui(const SceneObject& object);
  void append_mesh(const SceneObject& object, DrawList* ordered);

  // What one run of a batch's vertices was made from, and where it lies, but for the world
  // matrix: a run whose source stays while its object moves is written again in place.
  struct RunSource {
    const SceneObject* object;
    std::uint64_t components_stamp;
    const MeshRenderer* renderer;
    const MeshFilter* filter;
    std::uint64_t mesh_stamp;
    std::uint64_t materials_stamp;
    const Material* material;
    std::size_t submesh;
    std::size_t first;
    std::size_t count;
    // The only run its object makes, and the object holds nothing but its renderer and filter:
    // nothing else of it to draw.
    bool alone;
    bool operator==(const RunSource&) const = default;
  };
  struct Written {
    RunSource source;
    std::uint64_t world_stamp;
  };
  struct MaterialBatch {
    const Material* material = nullptr;
    // Room kept between frames; the first `used` vertices are this frame's.
    std::vector<Vertex> vertices;
    // Each vertex's position in its mesh, so that a run that only moved is written again from
    // here, next to its vertices, instead of from its mesh.
    std::vector<Vec3> local_positions;
    std::size_t used = 0;
    // Kept between frames: a run that comes at the same place from the same world matrix and
    // mesh finds its vertices already written, as a picture held still does for every piece.
    // Every run listed still holds what it lists.
    std::vector<Written> written;
    std::size_t runs = 0;
  };
  // The frame's next run, when it is what `object` alone made last time in the batch of the
  // object before: brought up to date from the batch, without asking the object for its
  // components. False when the object needs the full path.
  bool append_kept(const SceneObject& object);
  MaterialBatch& batch_for(const Material* material);

  std::vector<MaterialBatch> batches_;  // kept between frames to reuse their memory
  std::size_t batches_used_ = 0;
  MaterialBatch* last_batch_ = nullptr;
  DrawList effects_;
  DrawList ui_;
};

}  // namespace shardsight::engine
