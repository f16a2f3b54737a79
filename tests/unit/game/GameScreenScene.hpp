// Test scaffolding for the game screen: a scene holding exactly what GameController refers to,
// level objects read from real glTF files served as packaged resources, input in window pixels,
// and a door to the controller's private steps.
#pragma once

#include "../engine/LevelFileBuilder.hpp"
#include "../engine/TempFolder.hpp"
#include "ManagersScene.hpp"
#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "engine/math/Rotation.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/AudioSource.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/GltfLoader.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/PolyObjectsLoader.hpp"
#include "game/core/GameController.hpp"
#include "game/look/CommonScript.hpp"
#include "game/menu/LevelBtn.hpp"
#include "game/menu/MenuScrollView.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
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

// The string table and the level templates of every pack folder.
class LevelResources : public engine::Resources {
 public:
  std::string stringTable;
  std::map<std::string, std::vector<engine::Template>, std::less<>> folders;

  std::optional<std::string> load_text(std::string_view path) override {
    if (path == "localized_texts/LStrings") return stringTable;
    return std::nullopt;
  }
  std::vector<engine::Template> load_templates(std::string_view folder) override {
    const auto found = folders.find(folder);
    return found == folders.end() ? std::vector<engine::Template>{} : found->second;
  }
};

inline std::string StringTableWithMoreStars(const std::string& english) {
  return R"(<?xml version="1.0" encoding="utf-8"?>
<stringresources version="3"><strings>
  <string id="MORE_STARS"><en>)" +
         english + R"(</en></string>
  <string id="WELL_DONE"><en>Well done!</en></string>
</strings></stringresources>
)";
}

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

// The whole game screen on a 1080 × 1920 portrait screen, laid out as the real scene does it:
// camera, managers, the audio object, the controller, the canvas with every widget the
// controller refers to, and the level menu. The menu's list sits far above the camera's view
// so that none of its buttons (bare ones, without their widgets) is ever shown.
class GameScreenTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1080;
  static constexpr int kHeight = 1920;
  static constexpr int kFreePacks = 2;
  static constexpr int kPremiumPacks = 4;

  void SetUp() override {
    auto installed = std::make_unique<LevelResources>();
    resources = installed.get();
    resources->stringTable = StringTableWithMoreStars("[X] more stars");
    platform.emplace(engine::Platform{
        .storage = std::make_unique<CountingStorage>(saves),
        .resources = std::move(installed),
        .analytics =
            [this](const std::string& json) {
              if (eventsLog) (*eventsLog)(json);
            },
        .language = "English",
        .screen = {kWidth, kHeight, 160.0f},
    });
    engine::input().set_window_size(kWidth, kHeight);
    ReleasePointer();
    engine::random().reseed(20240);
    squareLevel = WriteLevel(files.path() / "square.gltf", kSquare);
    for (int p = 0; p < kFreePacks; ++p) ServeFolder("free" + std::to_string(p));
    for (int p = 0; p < kPremiumPacks; ++p) ServeFolder("premium" + std::to_string(p));
  }

  void TearDown() override {
    scene.reset();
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
  LevelResources* resources = nullptr;
  std::optional<engine::AnalyticsLog> eventsLog;  // where the events go, when a test asks
  std::optional<engine::InstalledPlatform> platform;
  std::filesystem::path squareLevel;
  float delta = 0.05f;
  std::unique_ptr<engine::Scene> scene;

  engine::Camera* camera = nullptr;
  game::LevelsManager* levels = nullptr;
  game::PlayerManager* player = nullptr;
  game::GameController* controller = nullptr;
  game::MenuScrollView* menu = nullptr;
  engine::SceneObject* menuObject = nullptr;
  engine::TrailRenderer* trail = nullptr;

 private:
  engine::SceneObject& Rect(engine::SceneObject& parent, const std::string& name, engine::Vec2 size,
                            engine::Vec2 position = {0, 0}) {
    engine::SceneObject& object = scene->create_object(name, &parent);
    auto& rect = object.add_component<engine::RectTransform>();
    rect.set_size_delta(size);
    rect.set_anchored_position(position);
    return object;
  }
  engine::SceneObject& Hidden(engine::SceneObject& parent, const std::string& name) {
    engine::SceneObject& object = Rect(parent, name, {100, 100});
    object.set_active(false);
    return object;
  }
  engine::Text& Label(engine::SceneObject& parent, const std::string& name) {
    return Rect(parent, name, {200, 50}).add_component<engine::Text>();
  }

  void Build(engine::Scene& s) {
    scene::GameScene::build_camera(s);
    camera = s.find_with_tag("MainCamera")->get_component<engine::Camera>();
    game::Catalogue catalogue;
    for (int p = 0; p < kFreePacks; ++p) {
      catalogue.freePacks.push_back(
          std::make_unique<game::FreePackData>("free" + std::to_string(p)));
    }
    for (int p = 0; p < kPremiumPacks; ++p) {
      catalogue.premiumPacks.push_back(
          std::make_unique<game::PremiumPackData>("premium" + std::to_string(p)));
    }
    scene::ManagersParts managers = scene::GameScene::build_managers(
        s, std::move(catalogue), {game::Theme{}},
        std::make_shared<engine::Material>(engine::Shading::Multiply, "effect"));
    player = &managers.player;
    levels = &managers.levels;
    // No music: the game screen's tests hear only the effects.
    scene::GameScene::build_common(s, nullptr);

    engine::SceneObject& holder = s.create_object("GameController");
    holder.set_tag("GameController");
    game::GameController& c = holder.add_component<game::GameController>();
    controller = &c;

    engine::SceneObject& canvas = s.create_object("Canvas");
    canvas.add_component<engine::Canvas>().rect_transform();
    c.imageBounds =
        Rect(canvas, "ImageBounds", {700, 700}, {0, 60}).get_component<engine::RectTransform>();
    c.tutorial.tutorialBounds =
        Rect(canvas, "TutorialBounds", {300, 300}).get_component<engine::RectTransform>();
    c.hud.btnBack = &Rect(canvas, "Back", {64, 64});
    c.btnSounds = &Rect(canvas, "Sounds", {64, 64});
    c.result.btnMenu = &Rect(canvas, "MenuButton", {96, 96});
    c.hud.btnHelp = &Rect(canvas, "Help", {64, 64});
    c.objSettingsAndroid = &Rect(canvas, "Settings", {64, 64});
    c.objSettingsButton = &Rect(canvas, "Settings (other)", {64, 64});

    engine::SceneObject& row = Rect(canvas, "ResultStars", {220, 120});
    c.hud.objResultStars = &row;
    c.hud.levelDurationText = &Label(row, "Timer");
    for (std::size_t i = 0; i < 3; ++i) {
      engine::SceneObject& star = Rect(row, "Star " + std::to_string(i), {48, 48});
      star.add_component<engine::UiImage>();
      star.add_component<engine::Animator>();
      c.hud.objStar[i] = &star;
      c.result.starEffects[i] = &Hidden(row, "Star effect " + std::to_string(i));
    }
    c.result.objEffect = &Hidden(canvas, "Solve effect");

    engine::SceneObject& hand = Rect(canvas, "TutorialHand", {96, 96});
    c.tutorial.tutorialHand = &hand.add_component<engine::UiImage>();
    trail = &hand.add_component<engine::TrailRenderer>();
    trail->lifetime = 100.0f;  // every point stays, so a cleared trail shows
    hand.set_active(false);
    c.tutorial.tutorialTrail = trail;
    managers.themes.tutorialTrail = trail;

    c.result.resultText = &Label(canvas, "Result");
    c.panels.moreStars = &Hidden(canvas, "MoreStars");
    c.moreStarsText = &Label(*c.panels.moreStars, "Message");
    c.panels.quit = &Hidden(canvas, "Quit");
    c.panels.crossPromo = &Hidden(canvas, "CrossPromo");
    c.panels.noInternet = &Hidden(canvas, "NoInternet");
    c.panels.settings = &Hidden(canvas, "SettingsPanel");
    engine::SceneObject& fade = Hidden(canvas, "Fade");
    auto& group = fade.add_component<engine::WidgetGroup>();
    group.blocks_input = true;
    c.fadeGroup = &group;

    engine::SceneObject& list = s.create_object("Menu");
    list.transform().set_local_position({0, 100000, 0});
    list.add_component<engine::RectTransform>().set_size_delta({600, 800});
    auto& view = list.add_component<engine::ScrollView>();
    view.content = Rect(list, "Content", {600, 0}).get_component<engine::RectTransform>();
    menu = &list.add_component<game::MenuScrollView>();
    // Bare buttons: enough for the menu to scroll to the last level played, never shown.
    menu->levelBtnTemplate = {
        .name = "Level button", .build = [](engine::SceneObject& root) {
          root.add_component<engine::RectTransform>().set_size_delta({200, 245});
          root.add_component<game::LevelBtn>();
        }};
    menuObject = &list;
    c.menuScrollView = menu;
  }
};

}  // namespace shardsight::test
