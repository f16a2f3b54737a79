// Test scaffolding for the level menu: the managers with two themes, a main camera and a canvas
// on a 450 × 800 screen (one pixel per UI unit), the scroll view with its menu, a game controller
// for the more-stars panel, and small item templates carrying every widget the items use (or the
// scene assembly's own).
#pragma once

#include "ManagersScene.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/core/GameController.hpp"
#include "game/localization/LocalizationManager.hpp"
#include "game/look/ThemeManager.hpp"
#include "game/menu/LevelBtn.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/menu/Separator.hpp"
#include "scene/ContentLibrary.hpp"
#include "scene/MenuTemplates.hpp"
#include "scene/UiBuilder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shardsight::test {

// Level objects made of two sub-meshes with materials and a scale of their own, and a string
// table holding the more-stars and premium texts.
class MenuResources : public FakeResources {
 public:
  static constexpr float levelScale = 0.5f;

  MenuResources(int free_packs, int premium_packs) {
    for (int i = 0; i < free_packs; ++i)
      objects_in["PolyObjects/Free/free" + std::to_string(i)] = 12;
    for (int i = 0; i < premium_packs; ++i) {
      objects_in["PolyObjects/Free/premium" + std::to_string(i)] = 12;
    }
  }

  std::optional<std::string> load_text(std::string_view path) override {
    if (path == game::LocalizationManager::resourcePath) {
      return R"(<stringresources><strings>
        <string id="MORE_STARS"><en>[X] more stars</en></string>
        <string id="PREMIUM"><en>Premium</en></string>
      </strings></stringresources>)";
    }
    return FakeResources::load_text(path);
  }

  std::vector<engine::Template> load_templates(std::string_view folder) override {
    std::vector<engine::Template> found = FakeResources::load_templates(folder);
    for (engine::Template& level : found) {
      level.build = [](engine::SceneObject& root) {
        root.add_component<engine::MeshRenderer>(std::vector{
            std::make_shared<engine::Material>(engine::Shading::AdditiveColor, "level's own"),
            std::make_shared<engine::Material>(engine::Shading::AdditiveColor, "level's second")});
        root.transform().set_local_scale(engine::Vec3{levelScale});
      };
    }
    return found;
  }
};

// The art and materials the item templates hand to every item.
struct MenuArt {
  std::shared_ptr<const engine::Texture> star =
      std::make_shared<engine::Texture>(engine::Image(1, 1), "star");
  std::shared_ptr<const engine::Texture> starOutline =
      std::make_shared<engine::Texture>(engine::Image(1, 1), "star outline");
  std::shared_ptr<engine::Material> picture =
      std::make_shared<engine::Material>(engine::Shading::AdditiveColor, "picture");
  std::shared_ptr<engine::Material> pictureFade =
      std::make_shared<engine::Material>(engine::Shading::Tint, "picture fade");
};

// Two themes whose colours differ everywhere the menu looks.
inline std::vector<game::Theme> MenuThemes() {
  game::Theme light;
  light.name = "light";
  light.foregroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
  light.goldColor = {0.9f, 0.7f, 0.1f, 1.0f};
  game::Theme dark;
  dark.name = "dark";
  dark.foregroundColor = {0.8f, 0.8f, 0.9f, 1.0f};
  dark.goldColor = {1.0f, 0.8f, 0.2f, 1.0f};
  return {light, dark};
}

template <class T>
T& AddWidget(engine::SceneObject& parent, std::string name) {
  engine::SceneObject& object = parent.scene().create_object(std::move(name), &parent);
  object.add_component<engine::RectTransform>();
  return object.add_component<T>();
}

// A rectangle hanging from the top edge of the content, as the menu expects of its items.
inline engine::RectTransform& AddItemRect(engine::SceneObject& root, engine::Vec2 size) {
  auto& rect = root.add_component<engine::RectTransform>();
  rect.set_anchors({0.5f, 1.0f}, {0.5f, 1.0f});
  rect.set_pivot({0.5f, 1.0f});
  rect.set_size_delta(size);
  return rect;
}

// Shorter than the row pitch, so that what is read from the rectangle can be told apart.
inline constexpr float kButtonRectHeight = 225.0f;

inline engine::Template LevelButtonTemplate(const MenuArt& art) {
  return {
      "LevelBtn", [art](engine::SceneObject& root) {
        AddItemRect(root, {200.0f, kButtonRectHeight});
        auto& outer = root.add_component<engine::UiImage>();
        root.add_component<engine::Animator>();
        auto& button = root.add_component<game::LevelBtn>();
        button.buttonFrames = {&outer, &AddWidget<engine::UiImage>(root, "Inner frame")};
        button.levelNumText = &AddWidget<engine::Text>(root, "Number");
        button.imgPlay = &AddWidget<engine::UiImage>(root, "Play");
        button.imgLock = &AddWidget<engine::UiImage>(root, "Lock");
        for (int i = 0; i < 3; ++i) {
          button.stars.push_back(&AddWidget<engine::UiImage>(root, "Star " + std::to_string(i)));
        }
        button.adsIconObj = &AddWidget<engine::UiImage>(root, "Ad").scene_object();
        button.starSprite = art.star;
        button.starSpriteOutline = art.starOutline;
        button.levelImageParent = &AddWidget<engine::RectTransform>(root, "Picture").scene_object();
        button.defaultObjectMaterial = art.picture;
        button.animObjectMaterial = art.pictureFade;
      }};
}

inline engine::Template SeparatorTemplate() {
  return {"Separator", [](engine::SceneObject& root) {
            AddItemRect(root, {400.0f, 60.0f});
            auto& separator = root.add_component<game::Separator>();
            separator.starsText = &AddWidget<engine::Text>(root, "Stars");
            separator.premiumText = &AddWidget<engine::Text>(root, "Premium");
            separator.premiumText->set_text("PREMIUM");
            separator.ownText = &AddWidget<engine::Text>(root, "Own");
            separator.ownText->set_text("MY PICTURES");
            separator.starLockedImage = &AddWidget<engine::UiImage>(root, "Star locked");
            separator.starUnlockedImage = &AddWidget<engine::UiImage>(root, "Star open");
          }};
}

inline engine::Template AddPictureButtonTemplate() {
  return {"AddPictureBtn", [](engine::SceneObject& root) {
            AddItemRect(root, {200.0f, kButtonRectHeight});
          }};
}

class MenuScene {
 public:
  static constexpr int width = 450;
  static constexpr int height = 800;
  static constexpr float frameTime = 0.125f;

  // Needs the preferences and the resources installed; components are created, not started.
  // With `content`, the items come from the scene assembly's own templates over that folder.
  MenuScene(int free_packs, int premium_packs, std::optional<std::filesystem::path> content = {})
      : contentFolder(std::move(content)),
        managers(
            free_packs, premium_packs,
            [this](engine::Scene& s, scene::ManagersParts& parts) { Build(s, parts); },
            MenuThemes()) {
    managers.scene.time().set_fixed_delta(frameTime);
  }

  // The first frame (progress opens packs, themes paint), then the game controller's start-up
  // calls to the menu, in its order.
  void Start() {
    managers.start();
    menu->ResetMenuItems();
    menu->ResetMenuScrollPosition();
    menu->RecalculateVisibleMenuItems();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) managers.scene.frame(frameTime);
  }

  // Scrolls so that the content offset `offset` meets the viewport's top, then runs the pass.
  void ShowOffset(float offset) {
    const float scrollRange = content->size_delta().y - viewport->rect().height;
    view->set_vertical_normalized_position(1.0f - offset / scrollRange);
    menu->RecalculateVisibleMenuItems();
  }

  // The way the game controller hides the menu for a level and shows it again.
  void HideMenu() { menu->scene_object().set_active(false); }
  void ShowMenu() { menu->scene_object().set_active(true); }

  // Scrolls an item into the band, creating it if it was still pending.
  void Reveal(const std::string& key) {
    const auto pending = menu->uninstantiatedMenuItems.find(key);
    const float y = pending != menu->uninstantiatedMenuItems.end()
                        ? pending->second.position.y
                        : menu->menuItems.at(key)->local_position().y;
    ShowOffset(std::max(0.0f, -y - 300.0f));
  }

  game::LevelBtn& Button(const std::string& key) const {
    return *menu->menuItems.at(key)->scene_object().get_component<game::LevelBtn>();
  }
  game::Separator& Header(const std::string& key) const {
    return *menu->menuItems.at(key)->scene_object().get_component<game::Separator>();
  }
  bool Created(const std::string& key) const { return menu->menuItems.contains(key); }
  bool Pending(const std::string& key) const { return menu->uninstantiatedMenuItems.contains(key); }
  bool Shown(const std::string& key) const {
    return menu->menuItems.at(key)->scene_object().active_self();
  }
  // Every object the menu ever created sits under the content, next to nothing else.
  std::size_t ObjectsUnderContent() const { return content->scene_object().child_count(); }

  // The screen y of a content-local point, the way the menu projects it.
  float PixelY(float localY) const {
    return camera->world_to_screen_point(content->transform().transform_point({0, localY, 0})).y;
  }
  float PixelY(engine::Vec3 world) const { return camera->world_to_screen_point(world).y; }

  game::LevelData& FreeLevel(int pack, int idInPack) const {
    return managers.free(pack).levels[idInPack];
  }
  game::LevelData& PremiumLevel(int pack, int idInPack) const {
    return managers.premium(pack).levels[idInPack];
  }

  // Statuses as an earlier run left them in the store.
  static void Store(const game::LevelData& level, int status) {
    engine::preferences().set_int(game::PlayerManager::GetLevelStatusKey(level), status);
  }
  static void Store(const game::PackData& pack, const std::vector<int>& statuses) {
    for (std::size_t i = 0; i < statuses.size(); ++i) Store(pack.levels[i], statuses[i]);
  }

  MenuArt art;
  engine::Camera* camera = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Subscription scrolls;
  game::ThemeManager* themes = nullptr;
  game::GameController* controller = nullptr;
  engine::Text* moreStarsText = nullptr;
  engine::SceneObject* moreStarsPanel = nullptr;
  engine::ScrollView* view = nullptr;
  engine::RectTransform* viewport = nullptr;
  engine::RectTransform* content = nullptr;
  game::MenuScrollView* menu = nullptr;
  std::optional<std::filesystem::path> contentFolder;
  std::unique_ptr<scene::ContentLibrary> library;
  std::unique_ptr<scene::UiBuilder> ui;
  // Declared last: its scene refers to everything above.
  ManagersScene managers;

 private:
  void Build(engine::Scene& s, scene::ManagersParts& parts) {
    themes = &parts.themes;
    camera = s.find_with_tag("MainCamera")->get_component<engine::Camera>();

    BuildController(s);

    engine::SceneObject& canvasObject = s.create_object("Canvas");
    canvas = &canvasObject.add_component<engine::Canvas>();
    canvas->rect_transform();
    engine::SceneObject& menuObject = s.create_object("Menu", &canvasObject);
    viewport = &menuObject.add_component<engine::RectTransform>();
    viewport->set_anchors({0, 0}, {1, 1});
    viewport->set_size_delta({0, 0});
    view = &menuObject.add_component<engine::ScrollView>();
    engine::SceneObject& contentObject = s.create_object("Content", &menuObject);
    content = &contentObject.add_component<engine::RectTransform>();
    content->set_anchors({0, 1}, {1, 1});
    content->set_pivot({0.5f, 1});
    content->set_size_delta({0, 0});
    view->content = content;
    view->viewport = viewport;
    menu = &menuObject.add_component<game::MenuScrollView>();
    controller->menuScrollView = menu;
    if (contentFolder) {
      library = std::make_unique<scene::ContentLibrary>(*contentFolder);
      ui = std::make_unique<scene::UiBuilder>(s, *library);
      menu->levelBtnTemplate = scene::MakeLevelButtonTemplate(*ui);
      menu->separatorTemplate = scene::MakeSeparatorTemplate(*ui);
      menu->addPictureBtnTemplate = scene::MakeAddPictureButtonTemplate(*ui);
    } else {
      menu->levelBtnTemplate = LevelButtonTemplate(art);
      menu->separatorTemplate = SeparatorTemplate();
      menu->addPictureBtnTemplate = AddPictureButtonTemplate();
    }
    scrolls = view->value_changed.subscribe(
        engine::Callback::of<&game::MenuScrollView::RecalculateVisibleMenuItems>(menu));
  }

  // Only the references its creation and its panels touch; disabled, so that its own start-up
  // (which would lay the menu out and start the first level) leaves the tests in charge.
  void BuildController(engine::Scene& s) {
    engine::SceneObject& object = s.create_object("GameController");
    object.set_tag("GameController");
    controller = &object.add_component<game::GameController>();
    controller->set_enabled(false);
    auto part = [&](const char* name) { return &s.create_object(name, &object); };
    controller->hud.btnBack = part("Back");
    controller->result.btnMenu = part("Menu button");
    controller->hud.btnHelp = part("Help");
    controller->objSettingsAndroid = part("Settings (Android)");
    controller->objSettingsButton = part("Settings button");
    controller->result.objEffect = part("Effect");
    controller->fadeGroup = &part("Fade")->add_component<engine::WidgetGroup>();
    moreStarsPanel = part("More stars");
    moreStarsPanel->set_active(false);
    controller->panels.moreStars = moreStarsPanel;
    moreStarsText = &s.create_object("Text", moreStarsPanel).add_component<engine::Text>();
    controller->moreStarsText = moreStarsText;
  }
};

// Every scene a test builds gets a fresh store and its own resources, on the menu's screen.
class MenuTest : public ::testing::Test {
 protected:
  static constexpr engine::Screen menuScreen{MenuScene::width, MenuScene::height, 160.0f};

  void SetUp() override { platform.emplace(engine::Platform{.screen = menuScreen}); }
  void TearDown() override {
    scene.reset();
    platform.reset();
  }

  MenuScene& Build(int free_packs, int premium_packs,
                   std::optional<std::filesystem::path> content = {}) {
    scene.reset();
    platform.emplace(engine::Platform{
        .resources = std::make_unique<MenuResources>(free_packs, premium_packs),
        .screen = menuScreen,
    });
    scene = std::make_unique<MenuScene>(free_packs, premium_packs, std::move(content));
    return *scene;
  }

  std::optional<engine::InstalledPlatform> platform;
  std::unique_ptr<MenuScene> scene;
};

// The smallest float in [low, high] at which `holds` is true, for a test that is false up to some
// point and true from there on (and true at `high`).
inline float FirstWhere(const std::function<bool(float)>& holds, float low, float high) {
  while (std::nextafter(low, high) != high) {
    const float middle = low + (high - low) * 0.5f;
    if (middle == low || middle == high) break;
    (holds(middle) ? high : low) = middle;
  }
  return holds(low) ? low : high;
}

}  // namespace shardsight::test
