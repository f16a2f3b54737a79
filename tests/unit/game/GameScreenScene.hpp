// Test scaffolding for the game screen: the game's own scene over a small content folder, level
// objects read from real glTF files served as packaged resources, input in window pixels, and a
// door to the controller's private steps.
#pragma once

#include "../engine/LevelFileBuilder.hpp"
#include "../engine/TempFolder.hpp"
#include "ManagersScene.hpp"
#include "SceneContent.hpp"
#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GltfLoader.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/core/GameController.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "scene/GameScene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::game {

// The controller's private steps, for tests that pin one of them down.
class GameControllerTest {
 public:
  static void LoadLevel(GameController& c) { c.LoadLevel(); }
  static void InitObjects(GameController& c) { c.InitObjects(); }
};

}  // namespace shardsight::game

namespace shardsight::test {

using engine::Vec3;

// One triangle is three corners; every sub-mesh is a list of triangles.
using Triangle = std::array<Vec3, 3>;
using SubMesh = std::vector<Triangle>;

// A level file with one primitive per sub-mesh (material "m0", "m1"...), normals towards the
// viewer and a colour of its own for every vertex.
inline std::filesystem::path WriteLevel(const std::filesystem::path& file,
                                        const std::vector<SubMesh>& submeshes,
                                        Vec3 scale = Vec3{1.0f}) {
  LevelFileBuilder level;
  float shade = 0.0f;
  for (std::size_t s = 0; s < submeshes.size(); ++s) {
    std::vector<float> positions, normals, colors;
    for (const Triangle& triangle : submeshes[s]) {
      for (const Vec3& p : triangle) {
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {0.0f, 0.0f, -1.0f});
        shade += 0.05f;
        colors.insert(colors.end(), {shade, 1.0f - shade, 0.5f});
      }
    }
    level.primitive({{"POSITION", level.floats(positions, TINYGLTF_TYPE_VEC3)},
                     {"NORMAL", level.floats(normals, TINYGLTF_TYPE_VEC3)},
                     {"COLOR_0", level.floats(colors, TINYGLTF_TYPE_VEC3)}},
                    -1, "m" + std::to_string(s));
  }
  tinygltf::Node node;
  if (scale != Vec3{1.0f}) node.scale = {scale.x, scale.y, scale.z};
  level.mesh_node(node);
  return level.write(file);
}

// A square picture from −1 to 1, four triangles around its centre in two sub-meshes.
inline const std::vector<SubMesh> kSquare = {
    {{{{-1, -1, 0}, {1, -1, 0}, {0, 0, 0}}}, {{{1, -1, 0}, {1, 1, 0}, {0, 0, 0}}}},
    {{{{1, 1, 0}, {-1, 1, 0}, {0, 0, 0}}}, {{{-1, 1, 0}, {-1, -1, 0}, {0, 0, 0}}}}};

// The whole game on a 1080 × 1920 portrait screen, as the game assembles it, over two free and
// four premium packs and one theme.
class GameScreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;
  // A phone's density: 360 by 640 dp, the layout's upright 9:16 phone.
  static constexpr float kDpi = 480.0f;
  // The packs of the content folder's catalogue.
  static constexpr int kFreePacks = 2;
  static constexpr int kPremiumPacks = 4;

  void SetUp() override {
    auto installed = std::make_unique<SceneResources>(texts);
    resources = installed.get();
    engine::Platform described{
        .storage = std::make_unique<CountingStorage>(saves),
        .resources = std::move(installed),
        .analytics =
            [this](const std::string& json) {
              if (eventsLog) (*eventsLog)(json);
            },
        .language = "English",
        .screen = {kWidth, kHeight, kDpi},
    };
    Equip(described);
    platform.emplace(std::move(described));
    engine::input().set_window_size(kWidth, kHeight);
    ReleasePointer();
    engine::random().reseed(20240);
    squareLevel = WriteLevel(files.path() / "square.gltf", kSquare);
    for (int p = 0; p < kFreePacks; ++p) ServeFolder("free" + std::to_string(p));
    for (int p = 0; p < kPremiumPacks; ++p) ServeFolder("premium" + std::to_string(p));
  }

  // Adds to the platform what a test's suite needs besides, before it is installed.
  virtual void Equip(engine::Platform&) {}

  void TearDown() override {
    scene.reset();
    game.reset();
    ReleasePointer();
    platform.reset();
  }

  // Every level of the pack folder shows the square picture, until a test says otherwise.
  void ServeFolder(const std::string& folder) {
    auto& templates = resources->folders["PolyObjects/Free/" + folder];
    templates.clear();
    for (int i = 0; i < 12; ++i) templates.push_back(engine::load_level_template(squareLevel));
  }
  void ServeLevel(const std::string& folder, int index, const std::filesystem::path& file) {
    resources->folders["PolyObjects/Free/" + folder].at(static_cast<std::size_t>(index)) =
        engine::load_level_template(file);
    // Packs read their folder once; a running scene reads it again.
    if (!levels) return;
    for (const auto& pack : levels->freePacks)
      pack->levels[0].polyObjectsLoader->polyObjects.reset();
    for (const auto& pack : levels->premiumPacks) {
      pack->levels[0].polyObjectsLoader->polyObjects.reset();
    }
  }

  // Builds the scene; statuses written before this are what start-up sees. Unless a test
  // plays the first launch, the first level counts as solved so that start-up stays on the menu.
  void Load(bool firstLevelSolved = true) {
    if (firstLevelSolved) engine::preferences().set_int("levelData[0]", 3);
    scene.reset();
    levels = nullptr;
    game = std::make_unique<scene::GameScene>(AssembledArt());
    scene = std::make_unique<engine::Scene>();
    scene->time().set_fixed_delta(delta);
    scene->load([this](engine::Scene& s) { Build(s); });
  }
  // Loads and runs the first frame, where everything starts.
  void Start(bool firstLevelSolved = true) {
    Load(firstLevelSolved);
    Frame();
  }

  void SetDelta(float seconds) {
    delta = seconds;
    scene->time().set_fixed_delta(seconds);
  }

  // One frame: the platform's input pass (`feed`), then the scene.
  void Frame(const std::function<void()>& feed = {}) {
    engine::input().begin_frame();
    if (feed) feed();
    scene->frame(delta);
  }
  // Frames until `done` holds; false when it never did within `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // Starts the level and runs until it is playable: uncovered, intro over.
  void Play(const game::LevelData& level) {
    controller->StartLevel(level);
    ASSERT_TRUE(RunUntil([this] { return Playable(); }));
  }
  bool Playable() const { return controller->polyImage && !controller->intro && !Shown(Fade()); }
  // Runs until the menu is back and uncovered.
  bool BackOnMenu() {
    return RunUntil([this] { return Shown(*menuObject) && !Shown(Fade()); });
  }
  // Starts the solve sequence as the solve check does, after a level time of `seconds`.
  void SolveAfter(float seconds) {
    controller->levelDuration = seconds;
    controller->solved = true;
    controller->start_routine(controller->AnimateSolve());
  }

  // The scale at which the square picture fills the picture area: its 2 units across the area's
  // shorter side, at 800 UI units to the camera's height.
  float SquareFullScale() const {
    const engine::Vec2 area = controller->imageBounds->rect().size();
    return std::min(area.x, area.y) * (controller->cameraHeight / 800.0f) / 2.0f;
  }

  static bool Shown(const engine::SceneObject& object) { return object.active_in_hierarchy(); }
  engine::SceneObject& Fade() const { return controller->fadeGroup->scene_object(); }
  engine::SceneObject& Hand() const { return controller->tutorial.tutorialHand->scene_object(); }

  const game::LevelData& Free(int pack, int index) const {
    return levels->freePacks.at(static_cast<std::size_t>(pack))
        ->levels.at(static_cast<std::size_t>(index));
  }
  const game::LevelData& Premium(int pack, int index) const {
    return levels->premiumPacks.at(static_cast<std::size_t>(pack))
        ->levels.at(static_cast<std::size_t>(index));
  }

  // Pointer input in window pixels, origin top-left, as the platform feeds it.
  static void Press(float x, float y) {
    engine::input().mouse_move(x, y);
    engine::input().mouse_button(true);
  }
  static void MoveTo(float x, float y) { engine::input().mouse_move(x, y); }
  static void ReleasePointer() {
    engine::input().begin_frame();
    engine::input().mouse_button(false);
    engine::input().begin_frame();
  }

  // The level object's rotation turned about the world axes, one step after another.
  static engine::Quat Turned(engine::Quat rotation, const std::vector<Vec3>& steps) {
    for (const Vec3& step : steps) rotation = engine::turn_in_world(rotation, step);
    return rotation;
  }

  int saves = 0;
  TempFolder files;
  TextMap texts;  // served in place of the content's own
  SceneResources* resources = nullptr;
  std::optional<engine::AnalyticsLog> eventsLog;  // where the events go, when a test asks
  std::optional<engine::InstalledPlatform> platform;
  std::filesystem::path squareLevel;
  float delta = 0.05f;
  std::unique_ptr<scene::GameScene> game;  // before the scene, whose templates it holds
  std::unique_ptr<engine::Scene> scene;

  engine::Camera* camera = nullptr;
  game::LevelsManager* levels = nullptr;
  game::PlayerManager* player = nullptr;
  game::GameController* controller = nullptr;
  game::MenuScrollView* menu = nullptr;
  engine::SceneObject* menuObject = nullptr;
  engine::TrailRenderer* trail = nullptr;

 private:
  void Build(engine::Scene& s) {
    game->build(s);
    camera = s.find_with_tag("MainCamera")->get_component<engine::Camera>();
    levels = &game->managers().levels;
    player = &game->managers().player;
    controller = &game->controller();
    menu = &game->menu();
    menuObject = &menu->scene_object();
    trail = controller->tutorial.tutorialTrail;
    trail->lifetime = 100.0f;  // every point stays, so a cleared trail shows
  }
};

}  // namespace shardsight::test
