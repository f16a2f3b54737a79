// The game screen's camera fit, and a level object from its file to scattered pieces: the split,
// the fit into the picture area, the solution orientation and the scatter in depth.
#include "GameScreenScene.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace shardsight;
using engine::Vec3;
using game::GameControllerTest;
using test::GameScreenTest;
using test::SubMesh;
using test::WriteLevel;

namespace {

constexpr float kNear = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = kNear) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class LevelObject : public GameScreenTest {
 protected:
  // Loads the file as free level 5 through the controller's own loading step.
  engine::SceneObject& LoadFile(const std::filesystem::path& file) {
    ServeLevel("free0", 5, file);
    Start();
    controller->currentLevel = &Free(0, 5);
    GameControllerTest::LoadLevel(*controller);
    return *controller->polyImage;
  }
};

}  // namespace

TEST_F(GameScreenTest, CameraFitShowsSixUnitsAcrossEveryUprightNineBySixteenPhone) {
  struct Case {
    int width, height;
    float dpi;
  };
  for (const Case& c : {Case{1080, 1920, 480.0f}, Case{720, 1280, 320.0f}, Case{540, 960, 240.0f},
                        Case{1080, 1920, 400.0f}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                 std::to_string(c.dpi));
    engine::screen() = engine::Screen{c.width, c.height, c.dpi};
    Start();
    EXPECT_NEAR(camera->orthographic_size(), 3.0f / 0.5625f, kNear);
    EXPECT_NEAR(controller->cameraWidth, 6.0f, kNear);
    EXPECT_NEAR(controller->cameraHeight, 6.0f / 0.5625f, kNear);
  }
}

// The camera comes closer where the picture is larger than on the phone, so the shards' depth of
// 1.5 world units is the same share of the picture's side on every screen: the same puzzle,
// larger.
TEST_F(GameScreenTest, LargerScreensShowALargerPictureOfTheSameCloud) {
  auto fitted = [this](engine::Screen shape) {
    engine::screen() = shape;
    Start();
    const auto corners = controller->imageBounds->world_corners();
    const float half_side =
        std::min(corners[2].x - corners[0].x, corners[2].y - corners[0].y) * 0.5f;
    const float pixels =
        (corners[3].x - corners[0].x) * static_cast<float>(shape.height) / controller->cameraHeight;
    const float dp = pixels * 160.0f / shape.dpi;
    return std::pair{1.5f / half_side, dp};
  };
  const auto [phone_share, phone_dp] = fitted({1080, 1920, 480.0f});
  struct Case {
    engine::Screen shape;
    bool zoomed;  // the picture larger than the phone's in layout units, not only in dp
  };
  for (const Case& c : {Case{{1200, 1600, 160.0f}, true}, Case{{1768, 2208, 420.0f}, false},
                        Case{{1920, 1080, 160.0f}, true}, Case{{2560, 1600, 320.0f}, true},
                        Case{{800, 480, 160.0f}, true}}) {
    SCOPED_TRACE(std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height));
    const auto [share, dp] = fitted(c.shape);
    if (c.zoomed) {
      EXPECT_NEAR(share, phone_share, phone_share * 1e-3f);
    } else {
      EXPECT_GE(share, phone_share * 0.999f) << "the shards lie shallower than on the phone";
    }
    EXPECT_GT(dp, phone_dp * 1.2f) << "the picture is no larger than on the phone";
  }
}

TEST_F(GameScreenTest, CreationSwitchesMultiTouchOffAndSetsUpTheButtons) {
  engine::input().set_multi_touch_enabled(true);
  Load();
  EXPECT_FALSE(engine::input().multi_touch_enabled());
  EXPECT_FALSE(controller->hud.btnBack->active_self());
  EXPECT_FALSE(controller->result.btnMenu->active_self());
  EXPECT_FALSE(controller->hud.btnHelp->active_self());
  EXPECT_TRUE(controller->objSettingsAndroid->active_self());
  EXPECT_FALSE(controller->objSettingsButton->active_self());
  EXPECT_NEAR(camera->orthographic_size(), 5.33333f, kNear);
  EXPECT_NEAR(controller->cameraWidth, 6.0f, kNear);
  EXPECT_NEAR(controller->cameraHeight, 10.66667f, kNear);
}

TEST_F(LevelObject, WorkedTriangleBecomesAPieceAroundItsCentroid) {
  engine::SceneObject& level =
      LoadFile(LevelFileBuilder::one_triangle().write(files.path() / "triangle.glb"));
  ASSERT_EQ(level.child_count(), 1u);
  engine::SceneObject& piece = level.child(0);
  EXPECT_EQ(piece.name(), "Triangle 0");
  ExpectNear(piece.transform().local_position(), {1, 1, 0});
  ExpectNear(piece.transform().local_scale(), {1, 1, 1});
  EXPECT_LT(engine::angle_between(piece.transform().local_rotation(), engine::identity_rotation),
            1e-3f);

  const auto& mesh = *piece.get_component<engine::MeshFilter>()->mesh();
  ASSERT_EQ(mesh.positions.size(), 3u);
  ExpectNear(mesh.positions[0], {-1, -1, 0});
  ExpectNear(mesh.positions[1], {2, -1, 0});
  ExpectNear(mesh.positions[2], {-1, 2, 0});
  ASSERT_EQ(mesh.submeshes.size(), 1u);
  EXPECT_EQ(mesh.submeshes[0], (std::vector<std::uint32_t>{0, 1, 2}));

  // Normals and colours come over unchanged, vertex by vertex.
  const auto& source = *level.get_component<engine::MeshFilter>()->mesh();
  for (std::size_t j = 0; j < 3; ++j) {
    const std::uint32_t idx = source.submeshes[0][j];
    ExpectNear(mesh.normals[j], source.normals[idx]);
    EXPECT_EQ(mesh.colors[j], source.colors[idx]);
  }
}

TEST_F(LevelObject, PiecesAreNumberedWithinEachSubMeshAndShareItsMaterial) {
  const std::vector<SubMesh> picture = {
      {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {{{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}}},
      {{{{-1, 0, 0}, {0, 0, 0}, {-1, 1, 0}}},
       {{{-1, -1, 0}, {0, -1, 0}, {-1, 0, 0}}},
       {{{0, -1, 0}, {1, -1, 0}, {0, 0, 0}}}}};
  engine::SceneObject& level = LoadFile(WriteLevel(files.path() / "two.gltf", picture));

  const std::vector<std::string> names = {"Triangle 0", "Triangle 1", "Triangle 0", "Triangle 1",
                                          "Triangle 2"};
  ASSERT_EQ(level.child_count(), names.size());
  auto* source = level.get_component<engine::MeshRenderer>();
  EXPECT_FALSE(source->enabled());
  ASSERT_EQ(source->materials().size(), 2u);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    engine::SceneObject& piece = level.child(i);
    EXPECT_EQ(piece.name(), names[i]);
    const std::size_t slot = i < 2 ? 0 : 1;
    EXPECT_EQ(piece.get_component<engine::MeshRenderer>()->material(), source->materials()[slot]);
    // Each piece sits at its own triangle's centroid.
    const test::Triangle& corners = picture[slot][i < 2 ? i : i - 2];
    ExpectNear(piece.transform().local_position(), (corners[0] + corners[1] + corners[2]) / 3.0f);
  }
  // The flash reaches the material of the last sub-mesh that has triangles.
  EXPECT_EQ(controller->polygonMaterial, source->materials()[1]);
}

TEST_F(LevelObject, PictureIsFittedIntoTheAreaAndCentredOnIt) {
  struct Case {
    const char* name;
    std::vector<SubMesh> picture;
    Vec3 scale;
    engine::Vec2 area;
    float f;
    Vec3 centre;  // of the measured box, in the level's own coordinates
  };
  // 1080 × 1920: 800 UI units are 10.666… world units, so 400 UI units are 5.333….
  const float unit = (6.0f / 0.5625f) / 800.0f;
  const SubMesh wide = {{{{-2, -0.5f, 0}, {2, -0.5f, 0}, {0, 0.5f, 0}}}};
  const SubMesh tall = {{{{-0.5f, -2, 0}, {0.5f, -2, 0}, {0, 2, 0}}}};
  const SubMesh right = {{{{1, -1, 0}, {3, -1, 0}, {2, 1, 0}}}};
  const Case cases[] = {
      {"4 x 1 into a square by width", {wide}, Vec3{1}, {400, 400}, 400 * unit / 4, {0, 0, 0}},
      {"1 x 4 into a square by height", {tall}, Vec3{1}, {400, 400}, 400 * unit / 4, {0, 0, 0}},
      {"square into a square", test::kSquare, Vec3{1}, {400, 400}, 400 * unit / 2, {0, 0, 0}},
      {"-1..1 into 700 x 700", test::kSquare, Vec3{1}, {700, 700}, 14.0f / 3.0f, {0, 0, 0}},
      {"1 x 4 into a wide area by height", {tall}, Vec3{1}, {800, 200}, 200 * unit / 4, {0, 0, 0}},
      // The box starts at the origin: x from 1 to 3 is measured from 0, 3 wide.
      {"x 1..3 measured from 0", {right}, Vec3{1}, {400, 400}, 400 * unit / 3, {1.5f, 0, 0}},
      // The template's scale counts: 4 × 1 at half scale is 2 × 0.5 in the parent.
      {"half-scale 4 x 1", {wide}, Vec3{0.5f}, {400, 400}, 400 * unit / 2, {0, 0, 0}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServeLevel(
        "free0", 5,
        WriteLevel(files.path() / ("fit" + std::to_string(n++) + ".gltf"), c.picture, c.scale));
    if (!scene) Start();
    controller->imageBounds->set_size_delta(c.area);
    controller->currentLevel = &Free(0, 5);
    GameControllerTest::LoadLevel(*controller);
    engine::Transform& level = controller->polyImage->transform();
    ExpectNear(level.local_scale(), c.scale * c.f, 1e-3f);
    // After the half turn the box's centre is at x = 0 and at the height of the area's pivot.
    const float pivotHeight = controller->imageBounds->transform().position().y;
    ExpectNear(level.transform_point(c.centre), {0, pivotHeight, 0}, 1e-3f);
    Frame();  // the replaced level object goes away at the end of the frame
  }
}

TEST_F(LevelObject, LoadingLeavesTheSolutionOrientationAndItsReadBack) {
  engine::SceneObject& level = LoadFile(squareLevel);
  const engine::Quat expected = engine::euler_to_rotation({180, 0, 180});
  EXPECT_LT(engine::angle_between(level.transform().rotation(), expected), 1e-3f);
  EXPECT_LT(engine::angle_between(controller->defaultQuat, expected), 1e-3f);
  // Read back from the engine: the half turn about y reads as (0, 180, 0).
  ExpectNear(controller->defaultRotation, engine::rotation_to_euler(level.transform().rotation()));
  ExpectNear(controller->defaultRotation, {0, 180, 0}, 1e-3f);
  EXPECT_EQ(level.parent(), &controller->scene_object());
}

TEST_F(LevelObject, ScatterMovesPiecesOnlyInDepthWithinOneAndAHalfUnits) {
  std::vector<SubMesh> picture(1);
  for (int i = 0; i < 40; ++i) {
    const float x = static_cast<float>(i % 8) * 0.25f - 1.0f;
    const float y = static_cast<float>(i / 8) * 0.4f - 1.0f;
    picture[0].push_back({{{x, y, 0}, {x + 0.25f, y, 0}, {x, y + 0.4f, 0}}});
  }
  engine::SceneObject& level = LoadFile(WriteLevel(files.path() / "many.gltf", picture));
  std::vector<Vec3> before;
  for (std::size_t i = 0; i < level.child_count(); ++i) {
    before.push_back(level.child(i).transform().position());
  }
  GameControllerTest::InitObjects(*controller);

  ASSERT_EQ(controller->polyTriangles.size(), 40u);
  ASSERT_EQ(controller->polyTrianglesPos.size(), 40u);
  float deepest = 0.0f;
  for (std::size_t i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(controller->polyTriangles[i], &level.child(i));
    const Vec3 after = level.child(i).transform().position();
    EXPECT_NEAR(after.x, before[i].x, kNear);
    EXPECT_NEAR(after.y, before[i].y, kNear);
    EXPECT_LE(std::abs(after.z - before[i].z), 1.5f + kNear);
    deepest = std::max(deepest, std::abs(after.z - before[i].z));
    ExpectNear(controller->polyTrianglesPos[i], level.child(i).transform().local_position());
  }
  // Depth in world units, not scaled by the fitted level: the draws use the whole range.
  EXPECT_GT(deepest, 1.0f);
}
