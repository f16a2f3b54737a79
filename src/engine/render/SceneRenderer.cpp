// Turns the scene into draws.
#include "engine/render/SceneRenderer.hpp"

#include "engine/math/MatrixProducts.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"

namespace shardsight::engine {
namespace {

// Walks the active objects of the scene, gathers their triangles and hands them to the back end in
// a fixed order: opaque batches, blended batches, effects, then what lies under canvases. World
// meshes go into one batch per material, already in world space, and the batches outlive the
// frame, so a piece with the same sources and world matrix at the same place costs no vertex
// writes. append_kept() tries that shortcut by comparing stamps; append_mesh() is the full path
// and records what the shortcut compares. Both move the same `used` and `runs` cursors, so an
// object's run must be counted by only one of them.
DrawState state_of(const Material& material, bool depth_test) {
  DrawState state;
  state.shading = material.shading();
  state.color =
      material.shading() == Shading::Tint ? material.get_color("_TintColor") : material.color();
  state.depth_test = depth_test;
  return state;
}

bool draws(const Component* c) {
  return c && c->live();
}

// The corners of a sub-mesh in world space, with their colours, written straight into `out`,
// and their positions in the mesh into `local`.
void write_world_vertices(const Mesh& mesh, const std::vector<std::uint32_t>& indices,
                          const Mat4& to_world, std::span<Vertex> out, Vec3* local) {
  const std::size_t colored = mesh.colors.size();
  // The size of `out` decides how many indices are read, so it must not exceed their number.
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::uint32_t index = indices[k];
    Vertex& vertex = out[k];
    if (local) local[k] = mesh.positions[index];
    vertex.position = transform_point(to_world, mesh.positions[index]);
    // A mesh may carry fewer colours than positions: with 3 colours, vertices 3 and up are white.
    vertex.color = index < colored ? mesh.colors[index] : Color{1.0f};
    vertex.uv = Vec2{0.0f};
  }
}

}  // namespace

void SceneRenderer::render(const Scene& scene, Renderer& renderer) {
  const Camera* camera = Camera::main();
  const Screen& area = screen();
  renderer.begin_frame(area.width, area.height, camera ? camera->background() : Color{0, 0, 0, 1});
  if (!camera) {
    renderer.end_frame();
    return;
  }
  batches_used_ = 0;
  // The batches are handed out from the start again, so last frame's batch must not pass for the
  // current one. Until some mesh sets it, append_kept() declines and objects take the full path.
  last_batch_ = nullptr;
  effects_.clear();
  ui_.clear();
  for (std::size_t i = 0; i < scene.root_count(); ++i) collect_world(scene.root(i));

  const Mat4 view_projection = camera->view_projection();
  // Opaque materials first so that blended ones see the depth they must respect.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t b = 0; b < batches_used_; ++b) {
      const MaterialBatch& batch = batches_[b];
      if (batch.material->blended() != (pass == 1)) continue;
      // The colour is read from the material at draw time, so a colour change shows without any
      // vertex being written again.
      renderer.draw(view_projection, state_of(*batch.material, true),
                    {batch.vertices.data(), batch.used});
    }
  }
  effects_.submit(renderer, view_projection);
  ui_.submit(renderer, view_projection);
  renderer.end_frame();
}

void SceneRenderer::collect_world(const SceneObject& object) {
  if (!object.active_self()) return;
  if (!append_kept(object)) {
    // A canvas hands its whole subtree to collect_ui(), which never returns to the world path, so
    // the children must not be visited here as well.
    if (draws(object.get_component<Canvas>())) {
      collect_ui(object);
      return;
    }
    append_mesh(object, nullptr);
    object.for_each_component<Drawable>([this](const Drawable& d) {
      // The cast to a reference throws std::bad_cast for a Drawable that is not also a Component.
      if (dynamic_cast<const Component&>(d).live()) d.draw(effects_);
    });
  }
  for (std::size_t i = 0; i < object.child_count(); ++i) collect_world(object.child(i));
}

void SceneRenderer::collect_ui(const SceneObject& object) {
  if (!object.active_self()) return;
  append_mesh(object, &ui_);
  object.for_each_component<Drawable>([this](const Drawable& d) {
    if (dynamic_cast<const Component&>(d).live()) d.draw(ui_);
  });
  for (std::size_t i = 0; i < object.child_count(); ++i) collect_ui(object.child(i));
}

SceneRenderer::MaterialBatch& SceneRenderer::batch_for(const Material* material) {
  // Pieces of one picture come one after another with the same material.
  if (last_batch_ && last_batch_->material == material) return *last_batch_;
  for (std::size_t b = 0; b < batches_used_; ++b) {
    if (batches_[b].material == material) return *(last_batch_ = &batches_[b]);
  }
  // Growing the list may move every batch, so last_batch_ is set again before returning, and a
  // reference from an earlier call must not be used after this one.
  if (batches_used_ == batches_.size()) batches_.push_back({});
  MaterialBatch& batch = batches_[batches_used_++];
  batch.material = material;
  // The runs written for earlier frames stay listed, even if the batch served another material
  // then: the material is part of each run's source, so such a run fails the comparison and is
  // written anew.
  batch.used = 0;
  batch.runs = 0;
  return *(last_batch_ = &batch);
}

bool SceneRenderer::append_kept(const SceneObject& object) {
  // The pieces of a picture come one after another into one batch, each where it was before.
  MaterialBatch* batch = last_batch_;
  if (!batch || batch->runs >= batch->written.size()) return false;
  Written& run = batch->written[batch->runs];
  const RunSource& source = run.source;
  // The same components as then: the renderer and filter it names are this object's, still
  // there, and the object has nothing else to draw.
  if (!source.alone || source.object != &object ||
      source.components_stamp != object.components_stamp()) {
    return false;
  }
  // Same mesh and materials: the same corners and colours, in the batch of the same material.
  if (!source.renderer->live() || source.filter->mesh_stamp() != source.mesh_stamp ||
      source.renderer->materials_stamp() != source.materials_stamp ||
      source.material != batch->material || source.first != batch->used) {
    return false;
  }
  ++batch->runs;
  batch->used += source.count;
  const Transform& transform = object.transform();
  if (run.world_stamp == transform.world_stamp()) return true;
  run.world_stamp = transform.world_stamp();
  const Mat4& to_world = transform.local_to_world();
  // Only positions depend on the world matrix; colours and texture coordinates stay as they were
  // written.
  for (std::size_t k = source.first; k < source.first + source.count; ++k) {
    batch->vertices[k].position = transform_point(to_world, batch->local_positions[k]);
  }
  return true;
}

void SceneRenderer::append_mesh(const SceneObject& object, DrawList* ordered) {
  const auto* renderer = object.get_component<MeshRenderer>();
  if (!draws(renderer)) return;
  const auto* filter = object.get_component<MeshFilter>();
  if (!filter || !filter->mesh()) return;
  const Transform& transform = object.transform();
  const auto& materials = renderer->materials();
  if (materials.empty()) return;
  const Mesh& mesh = *filter->mesh();
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    // Sub-meshes beyond the last slot share it: with 2 materials, sub-mesh 2 draws with slot 1.
    // The check for an empty list above keeps size() - 1 from wrapping round.
    const Material* material = materials[std::min(s, materials.size() - 1)].get();
    if (!material) continue;
    const auto& indices = mesh.submeshes[s];
    if (ordered) {
      write_world_vertices(mesh, indices, transform.local_to_world(),
                           ordered->add(state_of(*material, false), indices.size() / 3), nullptr);
      continue;
    }
    MaterialBatch& batch = batch_for(material);
    // Indices left over from an incomplete triangle are dropped: 8 indices give 6 vertices.
    const std::size_t count = indices.size() / 3 * 3;
    const RunSource source{
        .object = &object,
        .components_stamp = object.components_stamp(),
        .renderer = renderer,
        .filter = filter,
        .mesh_stamp = filter->mesh_stamp(),
        .materials_stamp = renderer->materials_stamp(),
        .material = material,
        .submesh = s,
        .first = batch.used,
        .count = count,
        // Two components: this renderer and this filter, so no canvas and nothing drawable.
        .alone = mesh.submeshes.size() == 1 && object.component_count() == 2,
    };
    // Room at least doubles, so many small runs cause few reallocations: 6 vertices of room grow
    // to 12, then 24. The pointers below are taken after this, since resizing may move both
    // arrays.
    if (batch.used + count > batch.vertices.size()) {
      const std::size_t room = std::max(batch.used + count, batch.vertices.size() * 2);
      batch.vertices.resize(room);
      batch.local_positions.resize(room);
    }
    const std::span<Vertex> out{batch.vertices.data() + batch.used, count};
    Vec3* local = batch.local_positions.data() + batch.used;
    // Both cursors move before the early `continue` below, because a run that needs no writing
    // still takes its place in the batch.
    batch.used += count;
    const std::size_t run = batch.runs++;
    if (run < batch.written.size() && batch.written[run].source == source) {
      if (batch.written[run].world_stamp == transform.world_stamp()) continue;
    } else {
      // The runs after this one may lie where it now writes.
      batch.written.resize(run);
      batch.written.push_back({source, 0});
    }
    batch.written[run].world_stamp = transform.world_stamp();
    write_world_vertices(mesh, indices, transform.local_to_world(), out, local);
  }
}

}  // namespace shardsight::engine
