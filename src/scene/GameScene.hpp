// Assembles the game's one scene: camera, managers, audio, the menu, the game screen, the panels
// and the templates, with every reference the components expect filled in.
#pragma once

#include "engine/scene/Event.hpp"
#include "scene/ContentLibrary.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace shardsight::engine {
class AudioClip;
class AudioSource;
class LayerStack;
class Material;
class Scene;
class SceneObject;
class UiFocus;
}  // namespace shardsight::engine

namespace shardsight::game {
struct Catalogue;
class CommonScript;
class GameController;
class LevelsManager;
class MenuScrollView;
class PictureArea;
class PlayerManager;
class Theme;
class ThemeManager;
}  // namespace shardsight::game

namespace shardsight::scene {

class UiBuilder;

// What build_managers makes, on the one object tagged "Managers".
struct ManagersParts {
  game::PlayerManager& player;
  game::ThemeManager& themes;
  game::LevelsManager& levels;
};

// What build_common makes: the object "Common", which plays the music and the effects.
struct CommonParts {
  engine::AudioSource& music;
  engine::AudioSource& effects;
  game::CommonScript& common;
};

class GameScene {
 public:
  explicit GameScene(std::filesystem::path content);
  ~GameScene();

  // Builds every object into `scene`; call inside Scene::load. Must outlive the scene, whose
  // templates build from this content.
  void build(engine::Scene& scene);
  // The same in steps short enough for a page's thread, for an engine::SceneLoad: the content's
  // pictures decoded a few at a time first, then each part of the scene.
  std::vector<std::function<void(engine::Scene&)>> build_steps();

  const ManagersParts& managers() const { return *managers_; }
  game::GameController& controller() const { return *controller_; }
  game::MenuScrollView& menu() const { return *menu_; }
  // The keyboard and gamepad focus.
  engine::UiFocus& focus() const { return *focus_; }
  // The root of everything the UI draws.
  engine::SceneObject& canvas() const { return *canvas_; }

  // A rectangle over the safe area of `parent` (which covers the canvas), at the design width's
  // scale; what is built under it fits every screen shape.
  static engine::SceneObject& safe_area(UiBuilder& ui, engine::SceneObject& parent,
                                        std::string name);

  // The parts of the assembly that stand alone, for whatever needs only them: the main camera,
  // the managers over the packs of `catalogue`, and the audio object playing `music`.
  static void build_camera(engine::Scene& scene);
  static ManagersParts build_managers(engine::Scene& scene, game::Catalogue catalogue,
                                      std::vector<game::Theme> themes,
                                      std::shared_ptr<engine::Material> effect_material);
  static CommonParts build_common(engine::Scene& scene, std::shared_ptr<engine::AudioClip> music);

 private:
  // The parts of build(), in their order.
  std::vector<std::function<void(engine::Scene&)>> parts();
  void build_menu(UiBuilder& ui, engine::SceneObject& layout);
  void build_game_screen(UiBuilder& ui, engine::SceneObject& canvas, engine::SceneObject& layout);
  void build_panels(UiBuilder& ui, engine::SceneObject& canvas);
  void build_own_panels(UiBuilder& ui, engine::SceneObject& layout);

  ContentLibrary content_;
  // Kept for the templates, which build widgets whenever the menu instantiates them.
  std::unique_ptr<UiBuilder> ui_;
  std::shared_ptr<engine::Material> effect_material_;
  std::optional<ManagersParts> managers_;
  game::GameController* controller_ = nullptr;
  game::MenuScrollView* menu_ = nullptr;
  engine::SceneObject* canvas_ = nullptr;
  // The strip at the layout's top with the sound and settings buttons.
  engine::SceneObject* top_bar_ = nullptr;
  // The panels, of which only the top one shows.
  engine::LayerStack* layers_ = nullptr;
  // Lays the game screen out around the picture; the own panels add the linked level's Keep.
  game::PictureArea* picture_area_ = nullptr;
  engine::UiFocus* focus_ = nullptr;
  engine::SceneObject* layout_ = nullptr;
  // The menu's visibility pass whenever the list scrolls, for as long as the scene lasts.
  engine::Subscription menu_scrolls_;
};

}  // namespace shardsight::scene
