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

// The corners of a sub-mesh in world space, with their colours, written straight into `out`.
void write_world_vertices(const Mesh& mesh, const std::vector<std::uint32_t>& indices,
                          const Mat4& to_world, std::span<Vertex> out) {
  const std::size_t colored = mesh.colors.size();
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::uint32_t index = indices[k];
    Vertex& vertex = out[k];
    vertex.position = transform_point(to_world, mesh.positions[index]);
    vertex.color = index < colored ? mesh.colors[index] : Color{1.0f};
    vertex.uv = Vec2{0.0f};
  }
}

}  // namespace

void SceneRenderer::render(const Scene& scene, Renderer& renderer) {
  const Camera* camera = Camera::main();
  renderer.begin_frame(screen().width, screen().height,
                       camera ? camera->background() : Color{0, 0, 0, 1});
  if (!camera) {
    renderer.end_frame();
    return;
  }
  batches_used_ = 0;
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
  if (draws(object.get_component<Canvas>())) {
    collect_ui(object);
    return;
  }
  append_mesh(object, nullptr);
  object.for_each_component<Drawable>([this](const Drawable& d) {
    if (dynamic_cast<const Component&>(d).live()) d.draw(effects_);
  });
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
  if (batches_used_ == batches_.size()) batches_.push_back({});
  MaterialBatch& batch = batches_[batches_used_++];
  batch.material = material;
  batch.used = 0;
  batch.runs = 0;
  return *(last_batch_ = &batch);
}

void SceneRenderer::append_mesh(const SceneObject& object, DrawList* ordered) {
  const auto* renderer = object.get_component<MeshRenderer>();
  if (!draws(renderer) || renderer->materials().empty()) return;
  const auto* filter = object.get_component<MeshFilter>();
  if (!filter || !filter->mesh()) return;
  const Mesh& mesh = *filter->mesh();
  const Transform& transform = object.transform();
  for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
    const Material* material =
        renderer->materials()[std::min(s, renderer->materials().size() - 1)].get();
    if (!material) continue;
    const auto& indices = mesh.submeshes[s];
    if (ordered) {
      write_world_vertices(mesh, indices, transform.local_to_world(),
                           ordered->add(state_of(*material, false), indices.size() / 3));
      continue;
    }
    MaterialBatch& batch = batch_for(material);
    const std::size_t count = indices.size() / 3 * 3;
    const Written made{transform.world_stamp(), filter->mesh_stamp(), s, batch.used};
    if (batch.used + count > batch.vertices.size()) {
      batch.vertices.resize(std::max(batch.used + count, batch.vertices.size() * 2));
    }
    const std::span<Vertex> out{batch.vertices.data() + batch.used, count};
    batch.used += count;
    const std::size_t run = batch.runs++;
    if (run < batch.written.size() && batch.written[run] == made) continue;
    // The runs after this one may lie where it now writes.
    batch.written.resize(run);
    batch.written.push_back(made);
    write_world_vertices(mesh, indices, transform.local_to_world(), out);
  }
}

}  // namespace shardsight::engine
