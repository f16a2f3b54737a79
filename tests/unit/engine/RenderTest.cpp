// Rendering offscreen through GLES: colours at chosen pixels, batching and projection.
#include "engine/platform/Screen.hpp"
#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/NullRenderer.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/scene/Scene.hpp"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <memory>

using namespace shardsight::engine;

namespace {

// With a view 10 units high this makes 40 pixels per world unit. Pixel (100, 200) is the world's
// origin, and the view reaches 2.5 units to each side.
constexpr int kWidth = 200;
constexpr int kHeight = 400;

// A camera at z = -10 looking along +z, 10 world units high over a 200 × 400 screen.
SceneObject& add_camera(Scene& scene, Color background) {
  SceneObject& object = scene.create_object("Main Camera");
  object.set_tag("MainCamera");
  object.transform().set_local_position({0, 0, -10});
  Camera& camera = object.add_component<Camera>();
  // Half the height of the view, hence 10 units in all.
  camera.set_orthographic_size(5.0f);
  camera.set_background(background);
  return object;
}

// A quad from (x0, y0) to (x1, y1) at depth z, in one colour.
std::shared_ptr<Mesh> quad(float x0, float y0, float x1, float y1, float z, Color color) {
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{x0, y0, z}, {x0, y1, z}, {x1, y1, z}, {x1, y0, z}};
  // Towards the camera, which looks along +z.
  mesh->normals.assign(4, Vec3{0, 0, -1});
  mesh->colors.assign(4, color);
  // Two triangles sharing the diagonal from the bottom-left to the top-right, both clockwise as
  // the camera sees them.
  mesh->submeshes = {{0, 1, 2, 0, 2, 3}};
  return mesh;
}

// The caller may keep its own pointer to the material and change the colour after loading; the
// next render shows it.
SceneObject& add_mesh(Scene& scene, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m) {
  SceneObject& object = scene.create_object("mesh");
  object.add_component<MeshFilter>(std::move(mesh));
  object.add_component<MeshRenderer>(std::vector<std::shared_ptr<Material>>{std::move(m)});
  return object;
}

// Pixel (x, y) counted from the bottom-left, as game code counts.
Color pixel(const Image& image, int x, int y) {
  // Image rows run from the top down, so y = 0 reads the last row.
  return image.at(x, image.height - 1 - y);
}

void expect_color(Color got, Color expected, const char* what) {
  // 0.02 is about 5 steps of an 8-bit channel, room for rounding. Alpha is not compared.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 0.02f) << what << " channel " << i;
}

// One window and one renderer serve the whole suite; each test brings its own scene.
class OffscreenRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    screen() = Screen{kWidth, kHeight, 160.0f};
    // The window comes first because the renderer's GL calls need its context; the teardown goes
    // the other way round for the same reason.
    window_ = std::make_unique<SdlWindow>(
        WindowDesc{.width = kWidth, .height = kHeight, .headless = true});
    renderer_ = std::make_unique<GlesRenderer>();
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
  }

  Image render(Scene& scene) {
    // Must be asked for before the frame is drawn: a frame rendered without it reads back as
    // empty, and the dereference below relies on there being one.
    renderer_->keep_next_frame();
    SceneRenderer{}.render(scene, *renderer_);
    return *renderer_->read_frame();
  }

  static inline std::unique_ptr<SdlWindow> window_;
  static inline std::unique_ptr<GlesRenderer> renderer_;
};

}  // namespace

TEST_F(OffscreenRender, VertexColoursAndTheAddedMaterialColour) {
  Scene scene;
  std::shared_ptr<Material> polygon = std::make_shared<Material>(Shading::AdditiveColor);
  scene.load([&](Scene& s) {
    add_camera(s, {0, 0, 1, 1});
    // The quad covers x from -2 to 0. Pixel 60 is at x = (60 - 100) / 40 = -1, inside it, and
    // pixel 150 is at 1.25, on the background.
    add_mesh(s, quad(-2, -2, 0, 2, 0, {0.8f, 0.1f, 0.1f, 1}), polygon);
  });
  Image before = render(scene);
  expect_color(pixel(before, 60, 200), {0.8f, 0.1f, 0.1f, 1}, "vertex colour");
  expect_color(pixel(before, 150, 200), {0, 0, 1, 1}, "background");
  // The colour is added per channel to the vertex colour: 0.8 + 0.2 = 1.0 and 0.1 + 0.2 = 0.3.
  polygon->set_color({0.2f, 0.2f, 0.2f, 0.2f});
  Image flashed = render(scene);
  expect_color(pixel(flashed, 60, 200), {1.0f, 0.3f, 0.3f, 1}, "flash adds");
}

TEST_F(OffscreenRender, TintAlphaFadesTheMesh) {
  Scene scene;
  auto tint = std::make_shared<Material>(Shading::Tint);
  scene.load([&](Scene& s) {
    add_camera(s, {0, 0, 0, 1});
    // Larger than the view in both directions, so the mesh fills the screen.
    add_mesh(s, quad(-5, -5, 5, 5, 0, {1, 1, 1, 1}), tint);
  });
  struct Case {
    float alpha;
    float expected;
  };
  // White over black shows twice the tint's alpha: 0.25 gives 0.5, and 0.5 is fully opaque. A grey
  // of 0.5 in the tint leaves the mesh's white as it is.
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.25f, 0.5f}, Case{0.5f, 1.0f}}) {
    tint->set_color("_TintColor", {0.5f, 0.5f, 0.5f, c.alpha});
    expect_color(pixel(render(scene), 100, 200), Color{c.expected}, "tint alpha");
  }
}

TEST_F(OffscreenRender, NearerMeshHidesFartherOne) {
  Scene scene;
  scene.load([&](Scene& s) {
    add_camera(s, {0, 0, 0, 1});
    // 9 units from the camera against 11 for the red one. It is added first, so the test does not
    // pass merely because the later mesh covers the earlier.
    add_mesh(s, quad(-1, -1, 1, 1, -1, {0, 1, 0, 1}),
             std::make_shared<Material>(Shading::AdditiveColor));
    add_mesh(s, quad(-2, -2, 2, 2, 1, {1, 0, 0, 1}),
             std::make_shared<Material>(Shading::AdditiveColor));
  });
  expect_color(pixel(render(scene), 100, 200), {0, 1, 0, 1}, "near wins over far drawn later");
}

// What the window itself shows at (x, y), from the bottom-left.
Color window_pixel(int x, int y) {
  unsigned char rgba[4] = {};
  // Framebuffer 0 is the window's own. GL counts rows from the bottom, so y needs no flip here,
  // unlike in pixel.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return Color{rgba[0], rgba[1], rgba[2], rgba[3]} / 255.0f;
}

TEST_F(OffscreenRender, OnlyAKeptFrameIsReadBackAndTheWindowShowsEveryFrame) {
  Scene scene;
  std::shared_ptr<Material> near = std::make_shared<Material>(Shading::AdditiveColor);
  scene.load([&](Scene& s) {
    add_camera(s, {0, 0, 1, 1});
    add_mesh(s, quad(-1, -1, 1, 1, -1, {0, 1, 0, 1}), near);
    add_mesh(s, quad(-2, -2, 2, 2, 1, {1, 0, 0, 1}),
             std::make_shared<Material>(Shading::AdditiveColor));
  });
  // Rendered directly and not through the fixture's render, which would ask for the frame to be
  // kept.
  SceneRenderer{}.render(scene, *renderer_);
  EXPECT_FALSE(renderer_->read_frame()) << "a frame nobody asked for was kept";
  expect_color(window_pixel(100, 200), {0, 1, 0, 1}, "the window's depth buffer");
  // 60 pixels above the centre are 1.5 units: outside the near quad, which ends at 1, and inside
  // the far one, which ends at 2.
  expect_color(window_pixel(100, 260), {1, 0, 0, 1}, "the far mesh around the near one");
  // Pixel 5 is at x = -2.375, beyond both quads.
  expect_color(window_pixel(5, 5), {0, 0, 1, 1}, "the window's background");

  // Magenta added to green gives white, so the second frame differs from the first and a window
  // still showing the old one would fail.
  near->set_color({1.0f, 0.0f, 1.0f, 0.0f});
  const Image kept = render(scene);
  expect_color(pixel(kept, 100, 200), {1, 1, 1, 1}, "the kept frame");
  expect_color(window_pixel(100, 200), {1, 1, 1, 1}, "the kept frame on the window");
  expect_color(window_pixel(5, 5), pixel(kept, 5, 5), "the kept frame's corner on the window");
  // The request covers a single frame, so this one is not kept although the one before was.
  SceneRenderer{}.render(scene, *renderer_);
  EXPECT_FALSE(renderer_->read_frame()) << "keeping lasted past its frame";
}

// Needs no window: NullRenderer stands in for the GLES one and counts the draw calls.
TEST(SceneRender, PiecesSharingAMaterialCostOneDrawCall) {
  screen() = Screen{kWidth, kHeight, 160.0f};
  auto draw_calls_for = [](int pieces) {
    Scene scene;
    auto shared = std::make_shared<Material>(Shading::AdditiveColor);
    scene.load([&](Scene& s) {
      add_camera(s, {0, 0, 0, 1});
      for (int i = 0; i < pieces; ++i) {
        // Every piece has a mesh and a depth of its own; the material is all they share.
        add_mesh(s, quad(0, 0, 0.1f, 0.1f, 0.01f * i, {1, 1, 1, 1}), shared);
      }
    });
    NullRenderer renderer;
    SceneRenderer{}.render(scene, renderer);
    return renderer.draw_calls();
  };
  EXPECT_EQ(draw_calls_for(10), 1);
  // A hundred times the pieces must not cost one call more.
  EXPECT_EQ(draw_calls_for(1000), draw_calls_for(10));
}

TEST(SceneRender, WorldPointProjectsToScreenPixels) {
  // Replaces the size that the offscreen tests use, so each test that depends on the screen sets
  // it for itself.
  screen() = Screen{1080, 1920, 160.0f};
  Scene scene;
  scene.load([](Scene& s) { add_camera(s, {0, 0, 0, 1}); });
  Camera& camera = *Camera::main();
  // Half the height is 3 / 0.5625 = 5.33 units. 1080 pixels across 6 units make 180 pixels per
  // unit.
  camera.set_orthographic_size(3.0f / (1080.0f / 1920.0f));  // 6 units wide
  struct Case {
    Vec3 world;
    Vec2 pixels;
  };
  // (1.5, 2) lands at 540 + 270 = 810 and 960 + 360 = 1320. The second point lies deeper, yet its
  // x and y are not affected, as the projection is orthographic.
  for (const Case c : {Case{{0, 0, 0}, {540, 960}}, Case{{-3, 0, 5}, {0, 960}},
                       Case{{3, -16.0f / 3, 0}, {1080, 0}}, Case{{1.5f, 2.0f, 0}, {810, 1320}}}) {
    const Vec3 p = camera.world_to_screen_point(c.world);
    EXPECT_NEAR(p.x, c.pixels.x, 0.01f);
    EXPECT_NEAR(p.y, c.pixels.y, 0.01f);
    // The third coordinate is the distance from the camera at z = -10, so a point at z = 5 gives
    // 15. Carrying it along is what lets the way back restore the depth.
    EXPECT_NEAR(p.z, c.world.z + 10.0f, 1e-4f);
    const Vec3 back = camera.screen_to_world_point(p);
    EXPECT_NEAR(glm::distance(back, c.world), 0.0f, 1e-3f);
  }
}
