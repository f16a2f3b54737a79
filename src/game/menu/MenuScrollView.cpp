// The level menu's virtualised list.
#include "game/menu/MenuScrollView.hpp"

#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/catalogue/PackData.hpp"
#include "game/menu/LevelBtn.hpp"
#include "game/menu/Separator.hpp"
#include "game/progress/PlayerManager.hpp"

#include <algorithm>
#include <utility>
#include <vector>

namespace shardsight::game {
namespace {

constexpr float kFirstOffset = 250.0f;
constexpr float kSeparatorHeight = 60.0f;

// The own pack's header has the key "so", which does not match here, so ForgetOwnPackItems leaves
// it in place.
bool IsOwnPackItemKey(const std::string& key) {
  return key == MenuScrollView::kAddPictureKey || (!key.empty() && key[0] == 'u');
}

bool IsSeparatorKey(const std::string& key) {
  return !key.empty() && key[0] == 's';
}

}  // namespace

engine::Event MenuScrollView::OnResetMenu;

void MenuScrollView::on_create() {
  gameCamera = engine::Camera::main();
  scrollArea = scene_object().get_component<engine::ScrollView>();
  resetMenu_ = OnResetMenu.subscribe(engine::Callback::of<&MenuScrollView::ResetMenuItems>(this));
  ownLevelsChanged_ = Managers::LevelsManager().OnOwnLevelsChanged.subscribe(
      engine::Callback::of<&MenuScrollView::ForgetOwnPackItems>(this));
}

// The comparison covers the pitch as well as the columns, so a width that changes only the gap
// also lays the list out again.
void MenuScrollView::on_update() {
  // A window made wider or narrower holds another number of columns.
  if (MenuGrid::For(scrollArea->content->rect().width) == grid_) return;
  // The layout comes first: the visibility pass tests the positions it writes.
  ResetMenuItems();
  RecalculateVisibleMenuItems();
}

void MenuScrollView::on_enable() {
  // Each flag is cleared before its call, since the call sets it again if the menu is still not
  // live. The scroll position is restored first because it decides which items the visibility pass
  // finds near the screen.
  if (std::exchange(scrollRestoreDue_, false)) ResetMenuScrollPosition();
  if (std::exchange(visibilityPassDue_, false)) RecalculateVisibleMenuItems();
}

void MenuScrollView::on_destroy() {
  resetMenu_.reset();
  ownLevelsChanged_.reset();
}

// Created buttons must go as well as pending ones: ResetMenuItems only moves an item that exists,
// so a button left here would keep showing its old level.
void MenuScrollView::ForgetOwnPackItems() {
  for (auto item = menuItems.begin(); item != menuItems.end();) {
    if (!IsOwnPackItemKey(item->first)) {
      ++item;
      continue;
    }
    // Off at once: until the end of the frame removes it, it must not hear of its old level.
    item->second->scene_object().set_active(false);
    scene().destroy(item->second->scene_object());
    item = menuItems.erase(item);
  }
  // A pending record holds a pointer to its level, and the key of a level that is gone would not
  // be overwritten by the new layout.
  std::erase_if(uninstantiatedMenuItems,
                [](const auto& pending) { return IsOwnPackItemKey(pending.first); });
  ResetMenuItems();
  RecalculateVisibleMenuItems();
}

// Gives "b17" for number 17 and "b17p" for a premium level of the same number, so the two never
// collide. SetLastLevel stores this key in the player's progress, so a change of its form loses
// the remembered place.
std::string MenuScrollView::GetLevelKey(const LevelData& level) {
  if (IsOwnLevel(level)) return level.ownKey;
  return "b" + std::to_string(level.idInGroup()) + (level.isPremium ? "p" : "");
}

std::string MenuScrollView::GetSeparatorKey(const PackData& pack) {
  if (IsOwn(pack)) return "so";
  return "s" + std::to_string(pack.id) + (IsPremium(pack) ? "p" : "");
}

// Walks down the content with a cursor that each Insert call advances by the height it used. With
// two columns, a pack of 12 levels with a header takes 60 + 6 * 245 = 1530 units. Nothing is
// created here: new items stay pending until a visibility pass.
void MenuScrollView::ResetMenuItems() {
  grid_ = MenuGrid::For(scrollArea->content->rect().width);
  float cursor = kFirstOffset;
  for (const PackData* pack : Managers::LevelsManager().packsInOrder) {
    if (pack->id != 0 || IsOwn(*pack)) cursor += InsertSeparator(*pack, cursor);
    cursor += IsOwn(*pack) ? InsertOwnPack(*pack, cursor) : InsertPack(*pack, cursor);
  }
  scrollArea->content->set_size_delta({0.0f, cursor});
  // Headers run across the grid, however many columns it has.
  for (const auto& [key, item] : menuItems) {
    // Only created headers need this; a pending one reads grid_ when it is made and so gets the
    // width of that moment.
    if (IsSeparatorKey(key)) item->set_size_delta({grid_.Width(), item->size_delta().y});
  }
}

void MenuScrollView::PrepareLevelButton(const LevelData& level, engine::Vec3 position) {
  // The closure keeps this pointer until the button is first needed, so the level must outlive its
  // pending record.
  const LevelData* shown = &level;
  auto instantiate = [this, shown]() {
    engine::SceneObject& item =
        scene().instantiate(levelBtnTemplate, &scrollArea->content->scene_object());
    LevelBtn& button = *item.get_component<LevelBtn>();
    button.Init(*shown);
    return button.uiRect;
  };
  PrepareOrUpdateMenuItem(GetLevelKey(level), instantiate, position, MenuGrid::kRowPitch);
}

float MenuScrollView::InsertPack(const PackData& pack, float cursor) {
  for (const LevelData& level : pack.levels) {
    // The slot comes from idInPack but the height from the number of levels, so the ids must run
    // from 0 without gaps for the rows to fit the space returned.
    PrepareLevelButton(level, grid_.Slot(level.idInPack, cursor));
  }
  return grid_.RowsHeight(static_cast<int>(pack.levels.size()));
}

float MenuScrollView::InsertOwnPack(const PackData& pack, float cursor) {
  auto add = [this]() {
    engine::SceneObject& item =
        scene().instantiate(addPictureBtnTemplate, &scrollArea->content->scene_object());
    // It starts hidden; the visibility pass that creates it goes on to switch it on if it lies in
    // range.
    item.set_active(false);
    return item.get_component<engine::RectTransform>();
  };
  PrepareOrUpdateMenuItem(kAddPictureKey, add, grid_.Slot(0, cursor), MenuGrid::kRowPitch);
  for (const LevelData& level : pack.levels) {
    // Slot 0 belongs to the add button, so each level moves one slot on. Three kept levels in two
    // columns fill 4 slots, or 2 rows.
    PrepareLevelButton(level, grid_.Slot(level.idInPack + 1, cursor));
  }
  return grid_.RowsHeight(static_cast<int>(pack.levels.size()) + 1);
}

float MenuScrollView::InsertSeparator(const PackData& pack, float cursor) {
  const PackData* shown = &pack;
  auto instantiate = [this, shown]() {
    engine::SceneObject& item =
        scene().instantiate(separatorTemplate, &scrollArea->content->scene_object());
    item.get_component<Separator>()->Init(*shown);
    auto* rect = item.get_component<engine::RectTransform>();
    rect->set_size_delta({grid_.Width(), rect->size_delta().y});
    return rect;
  };
  PrepareOrUpdateMenuItem(GetSeparatorKey(pack), instantiate, {0.0f, -cursor, 0.0f},
                          kSeparatorHeight);
  return kSeparatorHeight;
}

void MenuScrollView::PrepareOrUpdateMenuItem(const std::string& key,
                                             std::function<engine::RectTransform*()> instantiate,
                                             engine::Vec3 position, float height) {
  // A created item is only moved, and the new closure is dropped; a key is therefore either
  // pending or created, not both.
  if (auto created = menuItems.find(key); created != menuItems.end()) {
    created->second->set_local_position(position);
    return;
  }
  uninstantiatedMenuItems[key] = UninstantiatedMenuItem{std::move(instantiate), position, height};
}

engine::RectTransform* MenuScrollView::InstantiateMenuItem(const std::string& key) {
  // Throws if the key is not pending, so callers check or take the key from the pending map first.
  const UninstantiatedMenuItem record = uninstantiatedMenuItems.at(key);
  engine::RectTransform* item = record.instantiate();
  menuItems[key] = item;
  item->set_local_position(record.position);
  uninstantiatedMenuItems.erase(key);
  return item;
}

void MenuScrollView::RecalculateVisibleMenuItems() {
  if (!live()) {
    visibilityPassDue_ = true;
    return;
  }
  const float H = static_cast<float>(engine::screen().height);
  // The band reaches 30% of the screen's height beyond both edges: on a screen 1000 high it runs
  // from -300 to 1300. Items are thus made and shown a little before they scroll in.
  const float low = H * -0.3f;
  const float high = H * 1.3f;
  const engine::Transform& content = scrollArea->content->transform();
  // One look at the camera for the whole pass: it does not move while items are made.
  const engine::Camera::ScreenMapping view = gameCamera->screen_mapping();
  // The keys are gathered first because InstantiateMenuItem erases from the map that this loop
  // walks.
  std::vector<std::string> entering;
  for (const auto& [key, record] : uninstantiatedMenuItems) {
    const float top = view.world_to_screen_point(content.transform_point(record.position)).y;
    const float bottom =
        view.world_to_screen_point(content.transform_point(record.bottomPosition())).y;
    if (top > low && bottom < high) entering.push_back(key);
  }
  for (const std::string& key : entering) InstantiateMenuItem(key);
  // This covers the items just created too. One that overlaps the band at all is active; the rest
  // are switched off but kept.
  for (const auto& [key, item] : menuItems) {
    const auto corners = item->world_corners();
    const float top_left = view.world_to_screen_point(corners[1]).y;
    const float bottom_left = view.world_to_screen_point(corners[0]).y;
    item->scene_object().set_active(bottom_left < high && top_left > low);
  }
}

void MenuScrollView::ResetMenuScrollPosition() {
  if (!live()) {
    scrollRestoreDue_ = true;
    return;
  }
  const std::string key = Managers::PlayerManager().LastLevelKey.Value();
  if (key.empty()) return;
  // The button is made even when far off screen, because its real height is needed below.
  if (uninstantiatedMenuItems.contains(key)) InstantiateMenuItem(key);
  auto found = menuItems.find(key);
  if (found == menuItems.end()) return;
  const float a = scrollArea->content->size_delta().y;
  const float b = found->second->local_position().y;
  const float c = found->second->rect().height;
  const float d = scrollArea->viewport->rect().height;
  // The height at which the viewport's bottom edge must stand for the button to be in the middle.
  // It is negative, as y falls from 0 at the content's top.
  const float v = b - c * 0.5f - d * 0.5f;
  // Turns that height into a share of the scroll range, 0 at the bottom and 1 at the top. With
  // content 5000 high, a viewport of 800 and a 200 high button at -2000, v is -2500 and t is 2500
  // / 4200, about 0.6. Near the ends the clamp stops the list at its edge; equal heights would
  // divide by zero.
  const float t = a == d ? 0.0f : std::clamp((v + a) / (a - d), 0.0f, 1.0f);
  scrollArea->set_vertical_normalized_position(t);
}

void MenuScrollView::SetLastLevel(const LevelData& level) {
  Managers::PlayerManager().LastLevelKey.Value(GetLevelKey(level));
}

}  // namespace shardsight::game
