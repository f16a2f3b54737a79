// The level menu: every pack's header and buttons laid out as pending items, created only when
// they first come near the screen while the menu shows, then merely shown and hidden as they
// scroll in and out.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"
#include "engine/scene/Template.hpp"
#include "game/menu/MenuGrid.hpp"

#include <functional>
#include <map>
#include <string>

namespace shardsight::engine {
class Camera;
class RectTransform;
class ScrollView;
}  // namespace shardsight::engine

namespace shardsight::game {

class LevelData;
class PackData;

class MenuScrollView : public engine::Component {
 public:
  struct UninstantiatedMenuItem {
    std::function<engine::RectTransform*()> instantiate;
    engine::Vec3 position{0.0f};  // top edge; y is 0 at the content's top, negative downwards
    float height = 0.0f;
    engine::Vec3 bottomPosition() const { return position - engine::Vec3{0, height, 0}; }
  };

  // Asks every menu to lay itself out again.
  static engine::Event OnResetMenu;
  static void RaiseResetMenuEvent() { OnResetMenu.raise(); }

  engine::Template levelBtnTemplate;
  engine::Template separatorTemplate;
  // The own pack's first button, which asks for a picture.
  engine::Template addPictureBtnTemplate;
  static constexpr const char* kAddPictureKey = "add";
  engine::Camera* gameCamera = nullptr;
  engine::ScrollView* scrollArea = nullptr;
  // Ordered maps: the visibility pass walks pending keys in a fixed order.
  std::map<std::string, UninstantiatedMenuItem> uninstantiatedMenuItems;
  std::map<std::string, engine::RectTransform*> menuItems;

  void ResetMenuItems();
  // Follows the screen's width alone.
  float next_change() const override { return engine::kNoChange; }
  // The grid the items were last laid out on.
  const MenuGrid& Grid() const { return grid_; }
  void ResetMenuScrollPosition();
  void RecalculateVisibleMenuItems();
  void SetLastLevel(const LevelData& level);
  static std::string GetLevelKey(const LevelData& level);
  static std::string GetSeparatorKey(const PackData& pack);

  float InsertPack(const PackData& pack, float cursor);
  // The "+" button first, then the kept levels.
  float InsertOwnPack(const PackData& pack, float cursor);
  float InsertSeparator(const PackData& pack, float cursor);
  // A level's button, made when it first scrolls into view.
  void PrepareLevelButton(const LevelData& level, engine::Vec3 position);
  void PrepareOrUpdateMenuItem(const std::string& key,
                               std::function<engine::RectTransform*()> instantiate,
                               engine::Vec3 position, float height);
  engine::RectTransform* InstantiateMenuItem(const std::string& key);

 protected:
  void on_create() override;
  void on_update() override;
  void on_enable() override;
  void on_destroy() override;

 private:
  // The own pack's levels were made anew: their buttons go, and come back as they are needed.
  void ForgetOwnPackItems();

  MenuGrid grid_;
  // Asked for while the menu was hidden (a level played), done as it shows again: an item made
  // under a hidden menu would wait, half made, for its components to be created.
  bool scrollRestoreDue_ = false;
  bool visibilityPassDue_ = false;
  engine::Subscription resetMenu_;
  engine::Subscription ownLevelsChanged_;
};

}  // namespace shardsight::game
