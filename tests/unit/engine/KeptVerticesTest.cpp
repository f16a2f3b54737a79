// World vertices that the scene renderer keeps from the frame before are what drawing afresh
// gives, whatever moved, turned, dropped out, came back or changed its mesh in between.
#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Drawable.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/scene/Scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace shardsight::engine;

namespace {

// Keeps each world draw's vertices, by the draw's colour (each material here has its own).
class RecordingRenderer : public Renderer {
 public:
  // Clearing here means that draws() and effect_vertices() describe the last rendered frame only.
  void begin_frame(int, int, Color) override {
    draws_.clear();
    effect_vertices_ = 0;
  }
  // Depth testing tells world draws from effects. World vertices are copied out, so they can be
  // compared after the render whatever becomes of the span. A second world draw of the same colour
  // would replace the first, so a material split over two draws shows up as missing vertices.
  void draw(const Mat4&, const DrawState& state, std::span<const Vertex> triangles) override {
    if (state.depth_test) {
      draws_[state.color.r].assign(triangles.begin(), triangles.end());
    } else {
      effect_vertices_ += triangles.size();
    }
  }
  void end_frame() override {}
  std::optional<Image> read_frame() override { return std::nullopt; }
  // Counts the colours of world draws; effects are left out.
  int draw_calls() const override { return static_cast<int>(draws_.size()); }
  const std::map<float, std::vector<Vertex>>& draws() const { return draws_; }
  std::size_t effect_vertices() const { return effect_vertices_; }

 private:
  // Keyed by the red channel. Exact float keys work because both sides take the value unchanged
  // from the same material.
  std::map<float, std::vector<Vertex>> draws_;
  std::size_t effect_vertices_ = 0;
};

// Draws one triangle of its own among the effects, where its object is.
class Marker : public Component, public Drawable {
 public:
  // Asks for one triangle and gets its three vertices to fill. All of them sit on the object's
  // position, as the test only counts them.
  void draw(DrawList& list) const override {
    const Vec3 at = scene_object().transform().position();
    std::span<Vertex> out = list.add(DrawState{.color = {0.5f, 0, 0, 1}}, 1);
    for (Vertex& v : out) v = {at, Color{1.0f}, Vec2{0.0f}};
  }
};

std::shared_ptr<Mesh> triangle(float size, Color color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0, 0, 0}, {size, 0, 0}, {0, size, 0}};
  mesh->normals.assign(3, Vec3{0, 0, -1});
  // The corners differ in colour, so vertices in the wrong order do not compare equal.
  mesh->colors = {color, color * 0.5f, Color{0, 0, 1, 1}};
  mesh->submeshes = {{0, 1, 2}};
  return mesh;
}

// Two triangles, so that runs of the batch differ in length.
std::shared_ptr<Mesh> quad(float size, Color color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{0, 0, 0}, {0, size, 0}, {size, size, 0}, {size, 0, 0}};
  mesh->normals.assign(4, Vec3{0, 0, -1});
  mesh->colors = {color, color, Color{1, 0, 0, 1}, color * 0.25f};
  // The triangles share the corners 0 and 2, so four positions give six drawn vertices.
  mesh->submeshes = {{0, 1, 2, 0, 2, 3}};
  return mesh;
}

// A scene of eight one-part pieces and one two-part piece under a common parent, along with the
// means to work out its expected vertices independently of SceneRenderer.
struct Picture {
  Scene scene;
  SceneObject* level = nullptr;
  // Kept in the order the pieces are drawn, since fresh() appends vertices in this order and the
  // comparison depends on it. A change that reorders the scene has to reorder this list too.
  std::vector<SceneObject*> pieces;
  std::shared_ptr<Material> red = std::make_shared<Material>(Shading::Multiply);
  std::shared_ptr<Material> green = std::make_shared<Material>(Shading::Multiply);

  Picture() {
    // The two colours differ in red, 0.25 against 0.75, because that channel is the recorder's
    // key.
    red->set_color({0.25f, 0, 0, 1});
    green->set_color({0.75f, 0, 0, 1});
    scene.load([this](Scene& s) {
      SceneObject& camera = s.create_object("Main Camera");
      camera.set_tag("MainCamera");
      camera.transform().set_local_position({0, 0, -10});
      camera.add_component<Camera>().set_orthographic_size(5.0f);
      level = &s.create_object("level");
      for (int i = 0; i < 8; ++i) {
        SceneObject& piece = s.create_object("piece " + std::to_string(i), level);
        const float size = 0.2f + 0.1f * static_cast<float>(i);
        // Pieces 1, 4 and 7 are quads, the others triangles, so the runs are 3, 6, 3, 3, 6, 3, 3
        // and 6 vertices long.
        piece.add_component<MeshFilter>(i % 3 == 1 ? quad(size, {1, 1, 0, 1})
                                                   : triangle(size, {0, 1, 1, 1}));
        piece.add_component<MeshRenderer>(std::vector<std::shared_ptr<Material>>{red});
        piece.transform().set_local_position(
            {0.3f * static_cast<float>(i), -0.2f * static_cast<float>(i), 0.1f * i});
        pieces.push_back(&piece);
      }
      // One piece in two parts, one in each material.
      SceneObject& both = s.create_object("two-part piece", level);
      auto mesh = quad(0.5f, {0.5f, 0.5f, 0.5f, 1});
      // Each triangle becomes a submesh of its own, the first drawn in red and the second in
      // green.
      mesh->submeshes = {{0, 1, 2}, {0, 2, 3}};
      both.add_component<MeshFilter>(std::move(mesh));
      both.add_component<MeshRenderer>(std::vector<std::shared_ptr<Material>>{red, green});
      pieces.push_back(&both);
    });
    // A turn about a slanted axis makes all three coordinates of a piece mix, so a wrong or
    // outdated parent matrix shows in the vertices.
    level->transform().set_local_rotation(glm::angleAxis(0.4f, glm::normalize(Vec3{1, 2, 3})));
  }

  // What drawing from scratch gives: each active piece's corners through its world matrix,
  // computed with glm along the chain, grouped by the colour of its material.
  std::map<float, std::vector<Vertex>> fresh() const {
    std::map<float, std::vector<Vertex>> draws;
    for (const SceneObject* piece : pieces) {
      if (!piece->active_in_hierarchy()) continue;
      if (!piece->get_component<MeshRenderer>()->enabled()) continue;
      Mat4 world{1.0f};
      // Walks from the piece up to its root, putting each parent's matrix on the left, so the
      // piece's own transform applies first.
      for (const SceneObject* o = piece; o; o = o->parent()) {
        world = o->transform().local_matrix() * world;
      }
      const Mesh& mesh = *piece->get_component<MeshFilter>()->mesh();
      const auto& materials = piece->get_component<MeshRenderer>()->materials();
      for (std::size_t s = 0; s < mesh.submeshes.size(); ++s) {
        // A submesh beyond the last material uses the last one. The list must not be empty, or
        // size() - 1 would wrap around.
        std::vector<Vertex>& out = draws[materials[std::min(s, materials.size() - 1)]->color().r];
        for (std::uint32_t index : mesh.submeshes[s]) {
          // The 1 in w lets the matrix's translation take effect. Vertex colours go in as the mesh
          // has them, without the material's colour.
          out.push_back({Vec3{world * Vec4{mesh.positions[index], 1.0f}}, mesh.colors[index], {}});
        }
      }
    }
    return draws;
  }
};

// Compares bytes, so kept vertices must match to the last bit and not just closely. The sizes are
// compared first, which keeps memcmp within both arrays.
bool same_vertices(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex)) == 0;
}

void expect_fresh(const RecordingRenderer& renderer, const Picture& picture, const char* when) {
  const auto expected = picture.fresh();
  // Equal counts, with each expected colour found below, rule out a leftover draw of a material no
  // longer in use.
  ASSERT_EQ(renderer.draws().size(), expected.size()) << when;
  for (const auto& [colour, vertices] : expected) {
    // Stops before at() would throw on a missing colour. The assertion leaves only this helper;
    // the calling test goes on.
    ASSERT_EQ(renderer.draws().count(colour), 1u) << when;
    EXPECT_TRUE(same_vertices(renderer.draws().at(colour), vertices))
        << when << ", material " << colour;
  }
}

}  // namespace

TEST(KeptVertices, EveryFrameDrawsWhatAFreshDrawGives) {
  struct Case {
    const char* change;
    std::function<void(Picture&)> apply;
  };
  const std::vector<Case> cases = {
      {"nothing", [](Picture&) {}},
      {"one piece moves",
       [](Picture& p) {
         // Piece 3 lies mid-batch, so runs on both sides of it stay unchanged while its own must
         // be written anew.
         p.pieces[3]->transform().set_local_position({1, 1, 1});
       }},
      {"one piece turns",
       [](Picture& p) {
         p.pieces[5]->transform().set_local_rotation(glm::angleAxis(1.0f, Vec3{0, 1, 0}));
       }},
      {"the level turns",
       [](Picture& p) {
         // No piece's local transform changes here, yet the world matrix of each one does.
         p.level->transform().set_local_rotation(glm::angleAxis(-0.7f, Vec3{0, 0, 1}));
       }},
      {"the level scales",
       [](Picture& p) {
         p.level->transform().set_local_scale({2, 1, 1});
       }},
      {"a piece of two triangles drops out", [](Picture& p) { p.pieces[1]->set_active(false); }},
      {"a piece gets another mesh of the same size",
       [](Picture& p) {
         // Piece 2 already has a triangle of size 0.2 + 0.2 = 0.4, so count and positions stay the
         // same and only the colours tell the meshes apart.
         p.pieces[2]->get_component<MeshFilter>()->set_mesh(triangle(0.4f, {1, 0, 1, 1}));
       }},
      {"the two-part piece moves",
       [](Picture& p) {
         // This piece has a part in each material, so both draws must pick up the move.
         p.pieces.back()->transform().set_local_position({0, 2, 0});
       }},
      {"a piece's renderer is switched off",
       [](Picture& p) { p.pieces[2]->get_component<MeshRenderer>()->set_enabled(false); }},
      {"a piece gains a component that draws nothing",
       [](Picture& p) { p.pieces[3]->add_component<Camera>().set_enabled(false); }},
      {"a piece changes material",
       [](Picture& p) { p.pieces[4]->get_component<MeshRenderer>()->set_material(p.green); }},
      {"the first piece leaves the level",
       [](Picture& p) {
         // Without a parent, the piece's world matrix is its local one, free of the level's turn.
         SceneObject* first = p.pieces.front();
         first->set_parent(nullptr);
         p.pieces.erase(p.pieces.begin());
         p.pieces.push_back(first);  // drawn after the level now
       }},
  };
  // The screen is shared state, so the test sets it itself and does not depend on what ran before.
  screen() = Screen{200, 400, 160.0f};
  for (const Case& c : cases) {
    Picture picture;
    // Vertices are kept between frames by this object, so one instance has to render all four
    // frames of a case; a new one per case starts with nothing kept.
    SceneRenderer scene_renderer;
    RecordingRenderer renderer;
    scene_renderer.render(picture.scene, renderer);
    // The second frame is the first that can reuse vertices, and it is checked before anything
    // changes.
    scene_renderer.render(picture.scene, renderer);
    expect_fresh(renderer, picture, c.change);
    c.apply(picture);
    scene_renderer.render(picture.scene, renderer);
    expect_fresh(renderer, picture, c.change);
    // One more frame without a change checks what was kept from the changed frame itself.
    scene_renderer.render(picture.scene, renderer);
    expect_fresh(renderer, picture, c.change);
  }
}

TEST(KeptVertices, APieceThatComesBackIsDrawnWhereItIsNow) {
  // Without the first piece every run moves forward and the last one, a quad, lies across the
  // place where it was kept before; when the first piece comes back, that place must not be
  // taken as still written.
  screen() = Screen{200, 400, 160.0f};
  Picture picture;
  SceneRenderer scene_renderer;
  RecordingRenderer renderer;
  scene_renderer.render(picture.scene, renderer);
  // In the red draw this takes away three vertices, so the quad of piece 7 starts at vertex 24
  // instead of 27.
  picture.pieces[0]->set_active(false);
  scene_renderer.render(picture.scene, renderer);
  expect_fresh(renderer, picture, "while away");
  // The piece has the same matrix and mesh as when it was last drawn, so nothing about the piece
  // itself shows that its old place has been overwritten.
  picture.pieces[0]->set_active(true);
  scene_renderer.render(picture.scene, renderer);
  expect_fresh(renderer, picture, "back");
}

TEST(KeptVertices, AComponentAddedToAKeptPieceIsDrawnToo) {
  screen() = Screen{200, 400, 160.0f};
  Picture picture;
  SceneRenderer scene_renderer;
  RecordingRenderer renderer;
  scene_renderer.render(picture.scene, renderer);
  scene_renderer.render(picture.scene, renderer);
  // Nothing counts as an effect yet, so the three vertices found later can only be the marker's.
  ASSERT_EQ(renderer.effect_vertices(), 0u);
  // Added once the piece has been through two frames. Its transform and mesh stay as they were, so
  // the new component is the only thing to notice.
  picture.pieces[4]->add_component<Marker>();
  scene_renderer.render(picture.scene, renderer);
  EXPECT_EQ(renderer.effect_vertices(), 3u);
  // The marker's triangle is counted apart from the world draws, which must come out as if it were
  // not there.
  expect_fresh(renderer, picture, "with the marker");
}
