// Assembles the game's one scene: the objects every screen shares, and the level menu.
#include "scene/GameScene.hpp"

#include "engine/platform/AudioBackEnd.hpp"
#include "engine/platform/AudioSource.hpp"
#include "engine/platform/Resources.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Material.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/FocusRing.hpp"
#include "engine/ui/LayerStack.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SafeAreaFit.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFocus.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/UiInput.hpp"
#include "game/catalogue/Catalogue.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/PackData.hpp"
#include "game/core/GameController.hpp"
#include "game/dialogs/CrossPromoOffer.hpp"
#include "game/input/AdaptingEventSystemDragThreshold.hpp"
#include "game/look/CommonScript.hpp"
#include "game/look/SoundToggle.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/look/ThemedImage.hpp"
#include "game/look/ThemedText.hpp"
#include "game/menu/MenuBar.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/progress/PlayerManager.hpp"
#include "scene/MenuTemplates.hpp"
#include "scene/SaveFailureNoticeBuilder.hpp"
#include "scene/UiBuilder.hpp"

#include <algorithm>
#include <cstddef>

namespace shardsight::scene {

using engine::Vec2;
using game::Theme;

namespace {

// The master gain of the mix: +8 dB.
constexpr float kMixGain = 2.5f;

}  // namespace

GameScene::GameScene(std::filesystem::path content) : content_(std::move(content)) {}

GameScene::~GameScene() = default;

void GameScene::build(engine::Scene& scene) {
  for (const auto& part : parts()) part(scene);
}

std::vector<std::function<void(engine::Scene&)>> GameScene::build_steps() {
  // Decoding the pictures is the longest part of the build: a few at a time first, so that
  // the parts find them ready.
  constexpr std::size_t kSpritesAStep = 2;
  const std::vector<std::string> sprites = content_.sprite_names();
  std::vector<std::function<void(engine::Scene&)>> steps;
  for (std::size_t first = 0; first < sprites.size(); first += kSpritesAStep) {
    const std::vector<std::string> some(
        sprites.begin() + static_cast<std::ptrdiff_t>(first),
        sprites.begin() +
            static_cast<std::ptrdiff_t>(std::min(first + kSpritesAStep, sprites.size())));
    steps.push_back([this, some](engine::Scene&) {
      for (const std::string& name : some) content_.sprite(name);
    });
  }
  for (auto& part : parts()) steps.push_back(std::move(part));
  // Then the first pack's levels, a file a step: a new player's first level is there, and the
  // menu opens on it.
  for (int level = 0; level < game::PackData::packSize; ++level) {
    steps.push_back([this](engine::Scene&) {
      const auto& packs = managers_->levels.freePacks;
      if (packs.empty()) return;
      engine::resources().read_ahead(game::PackObjectsFolder(packs.front()->folderName),
                                     game::PackData::packSize);
    });
  }
  return steps;
}

std::vector<std::function<void(engine::Scene&)>> GameScene::parts() {
  // Creation follows this order: the camera is there for everything fitted to it, and the
  // managers are created, and started, before anything that draws progress.
  return {
      [this](engine::Scene& scene) {
        ui_ = std::make_unique<UiBuilder>(scene, content_);
        build_camera(scene);
        // Read in this order, so that what is wrong with them reaches the log in this order.
        game::Catalogue catalogue = game::Catalogue::Load();
        std::vector<Theme> themes_read = content_.themes();
        effect_material_ = std::make_shared<engine::Material>(engine::Shading::Multiply, "effect");
        managers_.emplace(
            build_managers(scene, std::move(catalogue), std::move(themes_read), effect_material_));
      },
      [this](engine::Scene& scene) {
        // The source volumes keep the effects over the music but leave the whole mix near
        // -10 dBFS at its loudest; the output is raised by 8 dB to sit where players set their
        // phones for games.
        engine::audio().set_output_gain(kMixGain);
        build_common(scene, content_.sound("music"));

        engine::SceneObject& events = scene.create_object("EventSystem");
        events.add_component<engine::EventSystem>();
        events.add_component<game::AdaptingEventSystemDragThreshold>().Reset();
        events.add_component<engine::UiInput>();

        // Before the controller: a back key that closes a panel is the panel's, not the
        // controller's.
        focus_ = &events.add_component<engine::UiFocus>();

        engine::SceneObject& controller_object = scene.create_object("GameController");
        controller_object.set_tag("GameController");
        controller_ = &controller_object.add_component<game::GameController>();

        engine::SceneObject& canvas = scene.create_object("Canvas");
        canvas.add_component<engine::Canvas>().rect_transform();
        canvas_ = &canvas;
        // Menu and game screen are laid out for a 9:16 screen, scaled down to fit narrower ones
        // and kept clear of the device's insets.
        layout_ = &safe_area(*ui_, canvas, "Layout");
      },
      [this](engine::Scene&) { build_menu(*ui_, *layout_); },
      [this](engine::Scene&) { build_game_screen(*ui_, *canvas_, *layout_); },
      [this](engine::Scene&) {
        layers_ = &canvas_->add_component<engine::LayerStack>();
        build_own_panels(*ui_, *layout_);
      },
      [this](engine::Scene&) {
        build_panels(*ui_, *canvas_);
        build_save_failure_notice(*ui_, *canvas_);
        managers_->themes.tutorialTrail = controller_->tutorial.tutorialTrail;

        focus_->steering = [this] { return controller_->TakesSteering(); };
        // Last, to draw over whatever it rings.
        auto& ring =
            ui_->rect(*canvas_, "FocusRing", Place::fill()).add_component<engine::FocusRing>();
        ring.focus = focus_;
        managers_->themes.focusRing = &ring;
      },
  };
}

void GameScene::build_camera(engine::Scene& scene) {
  engine::SceneObject& camera_object = scene.create_object("Main Camera");
  camera_object.set_tag("MainCamera");
  camera_object.transform().set_local_position({0.0f, 0.0f, -10.0f});
  camera_object.add_component<engine::Camera>();
}

ManagersParts GameScene::build_managers(engine::Scene& scene, game::Catalogue catalogue,
                                        std::vector<game::Theme> themes,
                                        std::shared_ptr<engine::Material> effect_material) {
  engine::SceneObject& managers = scene.create_object("Managers");
  managers.set_tag("Managers");
  auto& player = managers.add_component<game::PlayerManager>();
  auto& theme_manager = managers.add_component<game::ThemeManager>();
  auto& levels = managers.add_component<game::LevelsManager>();
  levels.freePacks = std::move(catalogue.freePacks);
  levels.premiumPacks = std::move(catalogue.premiumPacks);
  theme_manager.themes = std::move(themes);
  theme_manager.effectMaterial = std::move(effect_material);
  return {.player = player, .themes = theme_manager, .levels = levels};
}

CommonParts GameScene::build_common(engine::Scene& scene,
                                    std::shared_ptr<engine::AudioClip> music) {
  engine::SceneObject& common = scene.create_object("Common");
  auto& music_source = common.add_component<engine::AudioSource>(
      engine::AudioSource::Settings{.clip = std::move(music), .loop = true, .volume = 0.45f});
  auto& effects = common.add_component<engine::AudioSource>();
  auto& script = common.add_component<game::CommonScript>();
  return {.music = music_source, .effects = effects, .common = script};
}

engine::SceneObject& GameScene::safe_area(UiBuilder& ui, engine::SceneObject& parent,
                                          std::string name) {
  engine::SceneObject& area = ui.rect(parent, std::move(name), Place::fill());
  area.add_component<engine::SafeAreaFit>();
  return area;
}

void GameScene::build_menu(UiBuilder& ui, engine::SceneObject& layout) {
  // A clear image over the whole menu lets drags between buttons reach the scroll view. The list
  // scrolls under the bar at the top, which keeps the sound and settings buttons readable.
  engine::UiImage& backdrop = ui.image(layout, "Menu", Place::fill(), "", {1, 1, 1, 0});
  engine::SceneObject& menu_object = backdrop.scene_object();
  auto& view = menu_object.add_component<engine::ScrollView>();
  engine::SceneObject& viewport =
      ui.rect(menu_object, "Viewport",
              {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -kTopBarHeight}, {0, -kTopBarHeight / 2}});
  engine::SceneObject& content = ui.rect(
      viewport, "Content", {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0, 0}});
  view.content = content.get_component<engine::RectTransform>();
  view.viewport = viewport.get_component<engine::RectTransform>();
  engine::UiImage& bar =
      ui.image(menu_object, "Bar",
               {{0, 1}, {1, 1}, {0.5f, 0}, {0, kTopBarHeight}, {0, -kTopBarHeight}}, "white");
  bar.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Background;
  menu_ = &menu_object.add_component<game::MenuScrollView>();
  menu_object.add_component<game::CrossPromoOffer>();
  menu_->levelBtnTemplate = MakeLevelButtonTemplate(ui);
  menu_->separatorTemplate = MakeSeparatorTemplate(ui);
  menu_->addPictureBtnTemplate = MakeAddPictureButtonTemplate(ui);
  menu_scrolls_ = view.value_changed.subscribe(
      engine::Callback::of<&game::MenuScrollView::RecalculateVisibleMenuItems>(menu_));

  engine::Text& title = ui.label(content, "Title", Place::at({0.5f, 1.0f}, {420, 80}, {0, -70}),
                                 "Shardsight", {.size = 56.0f, .bold = true});
  title.scene_object().add_component<game::ThemedText>();
  controller_->menuScrollView = menu_;

  // The sound and settings buttons stand over the grid's outer columns.
  top_bar_ = &ui.rect(layout, "TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, kTopBarHeight}, {0, 0}});
  top_bar_->add_component<game::MenuBar>().menu = menu_;
  // Shown on the menu only; its marker shows while sounds are off.
  engine::Button& sounds =
      ui.button(*top_bar_, "Sounds", Place::at({1, 1}, {kLeastTap, kLeastTap}, {-100, -20}),
                "sound_on", engine::Color{1.0f}, [this] { controller_->ToggleSounds(); });
  sounds.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::Foreground;
  engine::UiImage& off = ui.image(sounds.scene_object(), "Off", Place::fill(), "sound_off");
  off.raycast_target = false;
  off.scene_object().add_component<game::ThemedImage>().colorType = Theme::ColorType::HeaderButton;
  off.scene_object().add_component<game::SoundToggle>();
  controller_->btnSounds = &sounds.scene_object();
}

}  // namespace shardsight::scene
