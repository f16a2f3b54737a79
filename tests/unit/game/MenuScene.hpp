// Test scaffolding for the level menu: the game's own scene on a 450 × 800 screen (one pixel per
// UI unit) over packs the test chooses, with two themes, its game controller disabled so that the
// test drives the menu, and small item templates carrying every widget the items use (or the
// scene assembly's own).
#pragma once

#include "ManagersScene.hpp"
#include "SceneContent.hpp"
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
#include "scene/GameScene.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

// Held in a base of its own, so that the texts exist before the resources that serve them.
struct MenuTexts {
  TextMap texts;
};

// The catalogue of `free_packs` free and `premium_packs` premium packs (folders free0…,
// premium0…), whose every level is an object made of two sub-meshes with materials and a scale of
// their own, and a string table holding the more-stars, premium and result texts.

class MenuResources : private MenuTexts, public SceneResources {
 public:
  static constexpr float levelScale = 0.5f;

  MenuResources(int free_packs, int premium_packs) : SceneResources(texts) {
    nlohmann::json catalogue = {{"freePacks", nlohmann::json::array()},
                                {"premiumPacks", nlohmann::json::array()}};
    for (int i = 0; i < free_packs; ++i) {
      AddPack(catalogue["freePacks"], "free" + std::to_string(i));
    }
    for (int i = 0; i < premium_packs; ++i) {
      AddPack(catalogue["premiumPacks"], "premium" + std::to_string(i));
    }
    texts["catalogue"] = catalogue.dump();
    texts[std::string(game::LocalizationManager::resourcePath)] = R"(<stringresources><strings>
        <string id="MORE_STARS"><en>[X] more stars</en></string>
        <string id="PREMIUM"><en>Premium</en></string>
        <string id="WELL_DONE"><en>Well done!</en></string>
      </strings></stringresources>)";
  }

 private:
  void AddPack(nlohmann::json& list, const std::string& folder) {
    list.push_back({{"folderName", folder}});
    std::vector<engine::Template>& levels = folders["PolyObjects/Free/" + folder];
    for (int i = 0; i < 12; ++i) {
      levels.push_back(
          {.name = folder + "#" + std::to_string(i), .build = [](engine::SceneObject& root) {
             root.add_component<engine::MeshRenderer>(std::vector{
                 std::make_shared<engine::Material>(engine::Shading::AdditiveColor, "level's own"),
                 std::make_shared<engine::Material>(engine::Shading::AdditiveColor,
                                                    "level's second")});
             root.transform().set_local_scale(engine::Vec3{levelScale});
           }});
    }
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

  // The menu's items: the test's small templates, or the scene assembly's own.
  enum class Items { Test, Scene };

  // Needs the preferences and the resources installed; components are created, not started.
  explicit MenuScene(Items items = Items::Test) {
    scene.time().set_fixed_delta(frameTime);
    scene.load([&](engine::Scene& s) {
      game_.build(s);
      camera = s.find_with_tag("MainCamera")->get_component<engine::Camera>();
      themes = &game_.managers().themes;
      themes->themes = MenuThemes();
      player = &game_.managers().player;
      levels = &game_.managers().levels;
      // Its start-up would lay the menu out and start the first level.
      controller = &game_.controller();
      controller->set_enabled(false);
      moreStarsPanel = controller->panels.moreStars;
      moreStarsText = controller->moreStarsText;
      canvas = game_.canvas().get_component<engine::Canvas>();
      menu = &game_.menu();
      view = menu->scene_object().get_component<engine::ScrollView>();
      viewport = view->viewport;
      content = view->content;
      if (items == Items::Test) {
        menu->levelBtnTemplate = LevelButtonTemplate(art);
        menu->separatorTemplate = SeparatorTemplate();
        menu->addPictureBtnTemplate = AddPictureButtonTemplate();
      }
    });
  }

  // The first frame (progress opens packs, themes paint), then the game controller's start-up
  // calls to the menu, in its order.
  void Start() {
    FirstFrame();
    menu->ResetMenuItems();
    menu->ResetMenuScrollPosition();
    menu->RecalculateVisibleMenuItems();
  }
  // Only the first frame, where the components start.
  void FirstFrame() { scene.frame(frameTime); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame(frameTime);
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
  // Every object the menu ever created sits under the content, next to the title.
  std::size_t ObjectsUnderContent() const { return content->scene_object().child_count() - 1; }

  // The screen y of a content-local point, the way the menu projects it.
  float PixelY(float localY) const {
    return camera->world_to_screen_point(content->transform().transform_point({0, localY, 0})).y;
  }
  float PixelY(engine::Vec3 world) const { return camera->world_to_screen_point(world).y; }
  // The screen y of the viewport's top edge, under the menu's bar.
  float ViewportTopY() const { return PixelY(viewport->world_corners()[1]); }

  game::FreePackData& FreePack(int pack) const { return *levels->freePacks.at(pack); }
  game::PremiumPackData& PremiumPack(int pack) const { return *levels->premiumPacks.at(pack); }
  game::LevelData& FreeLevel(int pack, int idInPack) const {
    return FreePack(pack).levels[idInPack];
  }
  game::LevelData& PremiumLevel(int pack, int idInPack) const {
    return PremiumPack(pack).levels[idInPack];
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
  game::ThemeManager* themes = nullptr;
  game::PlayerManager* player = nullptr;
  game::LevelsManager* levels = nullptr;
  game::GameController* controller = nullptr;
  engine::Text* moreStarsText = nullptr;
  engine::SceneObject* moreStarsPanel = nullptr;
  engine::ScrollView* view = nullptr;
  engine::RectTransform* viewport = nullptr;
  engine::RectTransform* content = nullptr;
  game::MenuScrollView* menu = nullptr;

 private:
  scene::GameScene game_{AssembledArt()};

 public:
  engine::Scene scene;  // after the assembly, whose templates it builds from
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
                   MenuScene::Items items = MenuScene::Items::Test) {
    scene.reset();
    platform.emplace(engine::Platform{
        .resources = std::make_unique<MenuResources>(free_packs, premium_packs),
        .screen = screen,
    });
    scene = std::make_unique<MenuScene>(items);
    return *scene;
  }

  engine::Screen screen = menuScreen;  // of the scenes built from here on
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
