// The play bot of --autoplay.
#include "app/PlayBot.hpp"

#include "engine/Log.hpp"
#include "engine/math/Euler.hpp"
#include "engine/platform/Input.hpp"
#include "engine/platform/Screen.hpp"
#include "engine/platform/Services.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FocusTargets.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/UiFocus.hpp"
#include "engine/ui/WidgetGroup.hpp"
#include "game/catalogue/LevelsManager.hpp"
#include "game/catalogue/Managers.hpp"
#include "game/core/Drag.hpp"
#include "game/core/GameController.hpp"
#include "game/core/SolveRules.hpp"
#include "game/menu/MenuScrollView.hpp"
#include "game/own/OwnLevels.hpp"
#include "game/progress/PlayerManager.hpp"
#include "scene/GameScene.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

namespace shardsight::app {
namespace {

using engine::Vec2;

constexpr float kStepPixels = 8.0f;  // a finger's move in one frame
constexpr int kHoldFrames = 14;      // held still before lifting: coasting halves every frame
// Arrow presses that should have reached a button before Tab takes over.
constexpr int kArrowStepsAtMost = 40;
// Frames a tutorial level's one direction is held before the bot looks again.
constexpr int kTutorialHold = 20;

float width() {
  return static_cast<float>(engine::screen().width);
}
float height() {
  return static_cast<float>(engine::screen().height);
}

// The turn R as Ry(a) · Rx(b) · Ry(c), in degrees: a horizontal drag, a vertical one, and
// another horizontal one, applied c first.
engine::Vec3 decompose_yxy(const engine::Quat& turn) {
  const engine::Mat3 m = glm::mat3_cast(glm::normalize(turn));
  auto at = [&m](int row, int column) { return m[column][row]; };
  const float b = std::acos(std::clamp(at(1, 1), -1.0f, 1.0f));
  float a, c;
  if (std::sin(b) > 1e-4f) {
    a = std::atan2(at(0, 1), at(2, 1));
    c = std::atan2(at(1, 0), -at(1, 2));
  } else {
    a = at(1, 1) > 0.0f ? std::atan2(at(0, 2), at(0, 0)) : std::atan2(-at(0, 2), at(0, 0));
    c = 0.0f;
  }
  return glm::degrees(engine::Vec3{a, b, c});
}

// The first object of that name in the tree below `object`, depth first.
const engine::SceneObject* find_below(const engine::SceneObject& object, std::string_view name) {
  for (std::size_t i = 0; i < object.child_count(); ++i) {
    const engine::SceneObject& child = object.child(i);
    if (child.name() == name) return &child;
    if (const engine::SceneObject* found = find_below(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

Vec2 PlayBot::screen_center(const engine::SceneObject& widget) {
  const auto* rect = widget.get_component<engine::RectTransform>();
  const auto corners = rect->world_corners();
  const engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
  const engine::Vec3 p = engine::Camera::main()->world_to_screen_point(middle);
  return {p.x, p.y};
}

void PlayBot::feed(engine::Input& input) {
  if (steps_.empty()) {
    game::GameController& c = game_.controller();
    if (c.solved && !was_solved_) {
      ++levels_played_;
      --levels_left_;
    }
    was_solved_ = c.solved;
    if (c.fadeGroup->scene_object().active_in_hierarchy()) {
      wait(1);
    } else if (engine::SceneObject* panel = open_panel()) {
      // A level that could not be loaded says so; the cross-promotion offer comes on its own.
      if (panel == c.panels.noInternet && c.currentLevel) {
        unavailable_.insert(game::MenuScrollView::GetLevelKey(*c.currentLevel));
      }
      // An own level's panel is the way into the level.
      const bool play = panel == own_panels().level;
      const engine::SceneObject* close = find_below(*panel, play ? "Play" : "Close");
      if (hand_ != BotInput::Pointer && !play) {
        tap_key(engine::Key::Back);
      } else if (close) {
        press(*close);
      } else {
        wait(1);
      }
    } else if (!c.polyImage) {
      if (levels_left_ <= 0) {
        engine::services().quit();
        return;
      }
      plan_menu();
    } else if (c.solved) {
      plan_result();
    } else if (c.intro) {
      wait(1);
    } else {
      plan_level();
    }
  }
  if (steps_.empty()) return;
  const Step step = steps_.front();
  steps_.pop_front();
  if (hand_ != BotInput::Pointer) {
    feed_keys(step, input);
    return;
  }
  // Steps are in game pixels, y up; the window's run down.
  const float window_height = static_cast<float>(input.window_height());
  switch (step.kind) {
    case Step::Kind::Down:
      input.mouse_move(step.at.x, window_height - step.at.y);
      input.mouse_button(true);
      break;
    case Step::Kind::Move:
      input.mouse_move(step.at.x, window_height - step.at.y);
      break;
    case Step::Kind::Up:
      input.mouse_button(false);
      break;
    default:
      break;
  }
}

void PlayBot::feed_keys(const Step& step, engine::Input& input) {
  const bool pad = hand_ == BotInput::Pad;
  if (step.kind == Step::Kind::Tap) {
    if (!pad) {
      input.key_tap(step.key);
      return;
    }
    // The pad's button for the key: its A for Enter, B for the back key, the d-pad, shoulders.
    for (std::size_t b = 0; b < engine::kPadButtonCount; ++b) {
      const auto button = static_cast<engine::PadButton>(b);
      if (engine::key_of(button) != step.key) continue;
      input.pad_button(button, true);
      input.pad_button(button, false);
      return;
    }
    return;
  }
  if (step.kind != Step::Kind::Steer) return;
  if (pad) {
    input.set_stick(step.at);
  } else {
    const engine::Vec2 was = steering_;
    const auto hold = [&input](engine::Key key, bool before, bool now) {
      if (before && !now) input.key_up(key);
      if (now && !before) input.key_down(key);
    };
    hold(engine::Key::Left, was.x < 0.0f, step.at.x < 0.0f);
    hold(engine::Key::Right, was.x > 0.0f, step.at.x > 0.0f);
    hold(engine::Key::Down, was.y < 0.0f, step.at.y < 0.0f);
    hold(engine::Key::Up, was.y > 0.0f, step.at.y > 0.0f);
  }
  steering_ = step.at;
}

void PlayBot::tap_key(engine::Key key) {
  steps_.push_back({.kind = Step::Kind::Tap, .key = key});
  wait(2);
}

void PlayBot::steer(Vec2 direction) {
  steps_.push_back({.kind = Step::Kind::Steer, .at = direction});
}

void PlayBot::press(const engine::SceneObject& button) {
  if (hand_ == BotInput::Pointer) {
    tap(screen_center(button));
    return;
  }
  if (&button != aim_) {
    aim_ = &button;
    aim_steps_ = 0;
  }
  const engine::UiFocus& focus = game_.focus();
  engine::Button* focused = focus.focused();
  if (focused && &focused->scene_object() == &button) {
    // A first press only shows the focus, or brings it into view; the next one presses.
    tap_key(engine::Key::Enter);
    return;
  }
  ++aim_steps_;
  const engine::Camera& camera = *engine::Camera::main();
  const std::optional<engine::FocusTarget> from =
      focused ? engine::focus_target(*focused, game_.controller().scene(), camera) : std::nullopt;
  if (!from || (hand_ == BotInput::Keys && aim_steps_ > kArrowStepsAtMost)) {
    // A pad has no Tab: its d-pad brings a focus in from the top.
    tap_key(hand_ == BotInput::Keys ? engine::Key::Tab : engine::Key::Down);
    return;
  }
  const Vec2 to = screen_center(button);
  if (to.y > from->max.y) {
    tap_key(engine::Key::Up);
  } else if (to.y < from->min.y) {
    tap_key(engine::Key::Down);
  } else {
    tap_key(to.x > from->centre().x ? engine::Key::Right : engine::Key::Left);
  }
}

void PlayBot::wait(int frames) {
  for (int i = 0; i < frames; ++i) steps_.push_back({Step::Kind::Wait});
}

void PlayBot::tap(Vec2 at) {
  steps_.push_back({Step::Kind::Down, at});
  steps_.push_back({Step::Kind::Up, at});
  wait(2);
}

void PlayBot::stroke(Vec2 from, Vec2 to, int steps) {
  steps_.push_back({Step::Kind::Down, from});
  for (int i = 1; i <= steps; ++i) {
    steps_.push_back({Step::Kind::Move, from + (to - from) * (static_cast<float>(i) / steps)});
  }
  wait(kHoldFrames);
  steps_.push_back({Step::Kind::Up, to});
  wait(2);
}

void PlayBot::steer_turn(float degrees, bool vertical) {
  // What a direction held for `frames` turns, with the coasting after it, and the frames until
  // what is left to coast is below about a hundredth of a degree: asked of a drag of its own.
  const float dt = game_.controller().time().delta();
  const auto held = [dt](int frames) {
    game::Drag drag;
    float turned = 0.0f;
    for (int i = 0; i < frames; ++i) {
      const game::DragTurn turn = drag.Steer({1.0f, 0.0f}, dt, game::DragLimit::None);
      turned += turn.aboutY * static_cast<float>(turn.steps);
    }
    int fading = 0;
    for (float step = 1.0f; std::abs(step) >= 0.0005f && fading < 10000; ++fading) {
      step = drag.Update(game::Drag::kNoPointer, dt, width(), game::DragLimit::None).aboutY;
      turned += step;
    }
    return std::pair{std::abs(turned), fading};
  };
  const float wanted = std::abs(degrees);
  int frames = 0;
  while (std::abs(held(frames + 1).first - wanted) < std::abs(held(frames).first - wanted)) {
    ++frames;
  }
  if (frames == 0) return;
  // A positive turn about y takes a finger moving left, about x one moving up: the keys alike.
  const float sign = degrees > 0.0f ? 1.0f : -1.0f;
  steer(vertical ? Vec2{0.0f, sign} : Vec2{-sign, 0.0f});
  wait(frames - 1);
  steer({0.0f, 0.0f});
  wait(held(frames).second + 1);
}

void PlayBot::drag_turn(float degrees, bool vertical) {
  // Long turns take several strokes.
  float pixels = degrees / game_.controller().DegreesPerPixel();
  const float longest = (vertical ? height() : width()) * 0.6f;
  while (std::abs(pixels) > 0.01f) {
    const float part = std::clamp(pixels, -longest, longest);
    pixels -= part;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(part) / kStepPixels)));
    const Vec2 centre{width() * 0.5f, height() * 0.5f};
    // A positive turn about y takes a finger moving left; about x, one moving up.
    const Vec2 along = vertical ? Vec2{0.0f, part} : Vec2{-part, 0.0f};
    stroke(centre - along * 0.5f, centre + along * 0.5f, steps);
  }
}

engine::SceneObject* PlayBot::open_panel() const {
  game::GameController& c = game_.controller();
  for (engine::SceneObject* panel :
       {c.panels.noInternet, c.panels.crossPromo, own_panels().message, own_panels().level}) {
    if (panel->active_in_hierarchy()) return panel;
  }
  return nullptr;
}

const game::OwnPanels& PlayBot::own_panels() const {
  return game_.controller().scene_object().get_component<game::OwnLevels>()->panels;
}

const game::LevelData* PlayBot::next_level() const {
  game::PlayerManager& player = game::Managers::PlayerManager();
  // A picture the player has just made is what they want to play first.
  for (const game::LevelData& level : game::Managers::LevelsManager().ownPack->levels) {
    if (player.GetLevelStatus(level) == 0) return &level;
  }
  std::vector<const game::LevelData*> solved;
  std::size_t after_last = 0;  // where in `solved` the levels after the last one played start
  const game::LevelData* last = game_.controller().currentLevel;
  for (const game::PackData* pack : game::Managers::LevelsManager().packsInOrder) {
    for (const game::LevelData& level : pack->levels) {
      if (unavailable_.contains(game::MenuScrollView::GetLevelKey(level))) continue;
      const int status = player.GetLevelStatus(level);
      if (status == 0) return &level;
      if (status > 0) solved.push_back(&level);
      if (&level == last) after_last = solved.size();
    }
  }
  if (solved.empty()) return nullptr;
  return solved[after_last % solved.size()];
}

void PlayBot::plan_menu() {
  const game::LevelData* next = next_level();
  if (!next) {
    engine::log_info("autoplay", "no level is left to play");
    levels_left_ = 0;
    engine::services().quit();
    return;
  }
  game::MenuScrollView& menu = game_.menu();
  const std::string key = game::MenuScrollView::GetLevelKey(*next);
  float y;
  Vec2 centre;
  if (auto created = menu.menuItems.find(key); created != menu.menuItems.end()) {
    centre = screen_center(created->second->scene_object());
    y = centre.y;
  } else if (auto pending_item = menu.uninstantiatedMenuItems.find(key);
             pending_item != menu.uninstantiatedMenuItems.end()) {
    const auto& pending = pending_item->second;
    const engine::Transform& content = menu.scrollArea->content->transform();
    y = engine::Camera::main()->world_to_screen_point(content.transform_point(pending.position)).y;
  } else {
    wait(1);  // the menu is not laid out yet
    return;
  }
  if (hand_ != BotInput::Pointer) {
    // A button made is reached by the focus, which scrolls the list; one not made yet, a page on.
    if (auto created = menu.menuItems.find(key); created != menu.menuItems.end()) {
      press(created->second->scene_object());
    } else {
      tap_key(y < height() * 0.5f ? engine::Key::PageDown : engine::Key::PageUp);
    }
    return;
  }
  const float low = height() * 0.2f, high = height() * 0.75f;
  // The last rows cannot come up to the middle: at the end of the list, on screen will do.
  const float position = menu.scrollArea->vertical_normalized_position();
  const bool at_end = (y < low && position <= 0.001f) || (y > high && position >= 0.999f);
  const bool on_screen = y >= height() * 0.05f && y <= height() * 0.95f;
  if (menu.menuItems.contains(key) && ((y >= low && y <= high) || (at_end && on_screen))) {
    tap(centre);
    return;
  }
  // Moving the finger up scrolls the list up, bringing lower items into view.
  const float wanted = height() * 0.5f - y;
  const float part = std::clamp(wanted, -height() * 0.5f, height() * 0.5f);
  const Vec2 from{width() * 0.5f, height() * 0.5f - part * 0.5f};
  stroke(from, from + Vec2{0.0f, part},
         std::max(2, static_cast<int>(std::abs(part) / (kStepPixels * 2.0f))));
  wait(20);  // what is left of the scroll's coasting settles
}

void PlayBot::plan_level() {
  game::GameController& c = game_.controller();
  const game::LevelData& level = *c.currentLevel;
  const Vec2 centre{width() * 0.5f, height() * 0.5f};
  if (game::IsTutorialLevel(level)) {
    // The tutorial allows one drag only: right, down, or right and down together.
    const float reach = width() * 0.35f;
    const Vec2 direction = level.idInGroup() == 0   ? Vec2{1.0f, 0.0f}
                           : level.idInGroup() == 1 ? Vec2{0.0f, -1.0f}
                                                    : Vec2{0.7071f, -0.7071f};
    if (hand_ == BotInput::Pointer) {
      stroke(centre - direction * reach, centre + direction * reach,
             static_cast<int>(2.0f * reach / kStepPixels));
    } else {
      // Both keys at once on the diagonal, as the stick pushed that way.
      steer(hand_ == BotInput::Keys ? glm::sign(direction) : direction);
      wait(kTutorialHold - 1);
      steer({0.0f, 0.0f});
      wait(2);
    }
    return;
  }
  const engine::Quat now = c.polyImage->transform().rotation();
  if (game::IsNearSolution(c.defaultRotation, engine::rotation_to_euler(now))) {
    wait(5);  // near enough: the solve check needs the view to stay there a moment
    return;
  }
  const engine::Vec3 turn = decompose_yxy(c.defaultQuat * glm::inverse(now));
  const auto part = [this](float degrees, bool vertical) {
    if (hand_ == BotInput::Pointer) {
      drag_turn(degrees, vertical);
    } else {
      steer_turn(degrees, vertical);
    }
  };
  part(turn.z, false);
  part(turn.y, true);
  part(turn.x, false);
}

void PlayBot::plan_result() {
  game::GameController& c = game_.controller();
  if (c.result.btnMenu->active_in_hierarchy()) {
    press(*c.result.btnMenu);
  } else {
    wait(1);
  }
}

}  // namespace shardsight::app
