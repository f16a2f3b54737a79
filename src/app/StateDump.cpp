// The state dump of --dump-state.
#include "app/StateDump.hpp"

#include "app/UiDump.hpp"

#include "engine/math/Euler.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiFocus.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/core/GameController.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/progress/PlayerManager.hpp"
#include "scene/GameScene.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace shardsight::app {

using game::Managers;
using nlohmann::ordered_json;

// ordered_json keeps keys in the order they are added, so the fields come out in the order of the
// assignments below. The menu's scroll area and its content are read without a null test, so the
// menu must be set up before a dump is taken.
std::string state_dump_json(const scene::GameScene& game) {
  game::GameController& controller = game.controller();
  game::PlayerManager& player = Managers::PlayerManager();
  game::LevelsManager& levels = Managers::LevelsManager();
  const game::MenuScrollView& menu = game.menu();

  ordered_json dump;
  // Judged by the menu's visibility alone, so "game" can stand beside a null level.
  dump["screen"] = menu.scene_object().active_in_hierarchy() ? "menu" : "game";
  // Both are needed: the picture gives the rotation, the level gives the key.
  if (controller.polyImage && controller.currentLevel) {
    const engine::Vec3 e = engine::rotation_to_euler(controller.polyImage->transform().rotation());
    dump["level"] = {{"key", game::MenuScrollView::GetLevelKey(*controller.currentLevel)},
                     {"solved", controller.solved},
                     {"intro", controller.intro},
                     {"euler", {e.x, e.y, e.z}},
                     {"duration", controller.levelDuration},
                     {"degreesPerPixel", controller.DegreesPerPixel()}};
  } else {
    // The key stays with a null value, so a reader finds "level" in every dump.
    dump["level"] = nullptr;
  }
  // Made as an object explicitly, because a default json value with nothing added would print as
  // null instead of {}.
  ordered_json statuses = ordered_json::object();
  ordered_json packs = ordered_json::array();
  for (const game::PackData* pack : levels.packsInOrder) {
    // Own is tested before premium, so a pack that answers to both is listed as "own".
    const char* kind = game::IsOwn(*pack) ? "own" : game::IsPremium(*pack) ? "premium" : "free";
    for (const game::LevelData& level : pack->levels) {
      // A key met twice keeps its first place and takes the later status.
      statuses[game::MenuScrollView::GetLevelKey(level)] = player.GetLevelStatus(level);
    }
    packs.push_back({{"kind", kind},
                     {"id", pack->id},
                     {"folder", pack->folderName},
                     {"target", player.GetTargetStars(*pack)},
                     {"starsBefore", player.GetStarCountUpToPack(*pack)},
                     {"open", player.IsPackUnlocked(*pack)},
                     {"completed", player.IsPackCompleted(*pack)}});
  }
  // A level opened from a link and not kept has a status too, under its key.
  if (const game::LevelData* linked = levels.linkedLevel()) {
    statuses[game::MenuScrollView::GetLevelKey(*linked)] = player.GetLevelStatus(*linked);
  }
  dump["statuses"] = std::move(statuses);
  dump["packs"] = std::move(packs);
  dump["totalStars"] = player.TotalStarCount();
  dump["settings"] = {{"themeIndex", player.ThemeIndex.Value()},
                      {"soundsOn", player.SoundsOn.Value()},
                      {"lastLevelKey", player.LastLevelKey.Value()}};
  // Level buttons already made; levels still waiting in uninstantiatedMenuItems are not listed.
  ordered_json created = ordered_json::array();
  for (const auto& [key, item] : menu.menuItems) created.push_back(key);
  dump["menu"] = {{"contentHeight", menu.scrollArea->content->size_delta().y},
                  {"scroll", menu.scrollArea->vertical_normalized_position()},
                  {"created", std::move(created)}};
  dump["ui"] = ui_dump_json(game.canvas(), controller.polyImage);
  dump["focus"] = nullptr;
  // Without a ringed button, "focus" stays the null set above.
  if (const engine::Button* ringed = game.focus().ringed()) {
    const engine::SceneObject& object = ringed->scene_object();
    ordered_json focus{{"name", object.name()}, {"menuItem", nullptr}};
    for (const auto& [key, item] : menu.menuItems) {
      // Matched by the object's address, not its name; a button outside the level list leaves
      // menuItem null.
      if (&item->scene_object() == &object) focus["menuItem"] = key;
    }
    // No rectangle component means no "rect" key, while a missing main camera gives "rect" the
    // value null.
    if (const auto* rect = object.get_component<engine::RectTransform>()) {
      focus["rect"] = screen_rect_json(*rect);
    }
    dump["focus"] = std::move(focus);
  }
  // Indented by two spaces. The library throws here if a string is not valid UTF-8.
  return dump.dump(2);
}

void write_state_dump(const std::string& path, const scene::GameScene& game) {
  std::ofstream out(path);
  out << state_dump_json(game) << '\n';
  // A file that did not open leaves the stream failed and the writes above do nothing, so this one
  // test covers that case too.
  if (!out) throw std::runtime_error("cannot write the state dump " + path);
}

}  // namespace shardsight::app
