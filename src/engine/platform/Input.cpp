// The per-frame input state, fed by the platform and read by the game.
#include "engine/platform/Input.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace shardsight::engine {
namespace {

// The stick presses a direction beyond this share of its reach, and may press it again once it
// has come back within the second: a hand resting near the threshold does not press twice.
constexpr float kStickPress = 0.6f;
constexpr float kStickRearm = 0.3f;
// Within this share of its reach the stick steers nothing: a pad's stick rarely rests at zero.
constexpr float kStickDeadZone = 0.2f;

}  // namespace

// The flip is its own inverse: with a height of 960, y = 100 becomes 860, and 860 becomes 100
// again.
Vec2 window_to_game(Vec2 window, float window_height) {
  return {window.x, window_height - window.y};
}

// Positions already fed are stored in game pixels and are not converted again, so the size must be
// set before the positions that belong to it.
void Input::set_window_size(int width, int height) {
  window_width_ = width;
  window_height_ = height;
}

// What is held, the tracked touches and the positions carry over; only what happened within the
// frame is cleared.
void Input::begin_frame() {
  pressed_.fill(false);
  went_down_.fill(false);
  wheel_delta_ = 0.0f;
  pointer_went_down_ = false;
  pointer_went_up_ = false;
}

void Input::mouse_move(float x, float y) {
  bool was_held = pointer_held();
  mouse_position_ = to_game(x, y);
  pointer_changed(was_held);
}

// The held state is derived from the button and the touches, so it is read before the change.
// Releasing the button while a finger is down gives no up edge.
void Input::mouse_button(bool down) {
  bool was_held = pointer_held();
  mouse_held_ = down;
  pointer_changed(was_held);
}

void Input::touch_down(std::int64_t id, float x, float y) {
  if (ignored(id)) return;
  if (Touch* known = find_touch(id)) {
    // A repeated down for a finger already tracked is only a move.
    known->position = to_game(x, y);
    // The finger was down already, so passing the current state moves the pointer without an edge.
    pointer_changed(pointer_held());
    return;
  }
  if (!multi_touch_ && !touches_.empty()) {
    // The id is remembered so that this finger cannot become the pointer once the first one lifts.
    ignored_touches_.push_back(id);
    return;
  }
  bool was_held = pointer_held();
  touches_.push_back(Touch{.id = id, .position = to_game(x, y)});
  pointer_changed(was_held);
}

void Input::touch_move(std::int64_t id, float x, float y) {
  Touch* known = find_touch(id);
  if (!known) return;
  known->position = to_game(x, y);
  pointer_changed(pointer_held());
}

void Input::touch_up(std::int64_t id) {
  auto ignored_it = std::find(ignored_touches_.begin(), ignored_touches_.end(), id);
  if (ignored_it != ignored_touches_.end()) {
    ignored_touches_.erase(ignored_it);
    return;
  }
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.id == id; });
  if (it == touches_.end()) return;
  bool was_held = pointer_held();
  // Erasing keeps the order, so the next oldest finger leads and the pointer moves to it without
  // an edge.
  touches_.erase(it);
  pointer_changed(was_held);
}

void Input::key_down(Key key, bool repeat) {
  pressed_[index(key)] = true;
  // A repeat must not count as another holder, since a single key_up follows it.
  if (repeat) return;
  went_down_[index(key)] = true;
  std::uint8_t& holders = held_[index(key)];
  // Stops at 255, where one more would wrap to 0 and read as released.
  if (holders < 255) ++holders;
}

void Input::key_up(Key key) {
  std::uint8_t& holders = held_[index(key)];
  // An up can arrive after release_keys() has zeroed the count; going below 0 would wrap to 255
  // and leave the key held.
  if (holders > 0) --holders;
}

void Input::key_tap(Key key) {
  key_down(key);
  key_up(key);
}

void Input::pad_button(PadButton button, bool down) {
  const std::optional<Key> key = key_of(button);
  if (!key) return;
  if (down) {
    key_down(*key);
  } else {
    key_up(*key);
  }
}

// Pushing x to 0.7 presses Right once; easing to 0.5 and back presses nothing, while dropping to
// 0.2 arms it again. Only the press is recorded, not a hold, so steering() does not count the
// stick twice.
void Input::set_stick(Vec2 stick) {
  stick_ = glm::clamp(stick, Vec2{-1.0f}, Vec2{1.0f});
  const std::array<std::pair<Key, float>, 4> reach = {{{Key::Left, -stick_.x},
                                                       {Key::Right, stick_.x},
                                                       {Key::Up, stick_.y},
                                                       {Key::Down, -stick_.y}}};
  for (std::size_t i = 0; i < reach.size(); ++i) {
    const auto [key, along] = reach[i];
    if (along < kStickRearm) stick_armed_[i] = true;
    if (along >= kStickPress && stick_armed_[i]) {
      stick_armed_[i] = false;
      pressed_[index(key)] = true;
    }
  }
}

void Input::release_keys() {
  held_.fill(0);
  went_down_.fill(false);
  // Zero is below the rearm threshold, so this also arms all four directions.
  set_stick({0.0f, 0.0f});
}

void Input::consume(Key key) {
  // The hold and the down mark stay, so a consumed direction still steers.
  pressed_[index(key)] = false;
}

Vec2 Input::steering() const {
  auto axis = [this](Key negative, Key positive) {
    return (steers(positive) ? 1.0f : 0.0f) - (steers(negative) ? 1.0f : 0.0f);
  };
  Vec2 steering{axis(Key::Left, Key::Right), axis(Key::Down, Key::Up)};
  // A corner such as (1, 1) has length 1.41, hence the cap.
  const float length = std::min(glm::length(stick_), 1.0f);
  if (length > kStickDeadZone) {
    // Rescaled to start from 0 at the dead zone's edge: a length of 0.6 steers (0.6 - 0.2) / 0.8 =
    // 0.5. The length check also keeps normalize from dividing by zero.
    steering += glm::normalize(stick_) * ((length - kStickDeadZone) / (1.0f - kStickDeadZone));
  }
  return glm::clamp(steering, Vec2{-1.0f}, Vec2{1.0f});
}

void Input::wheel(float dy) {
  wheel_delta_ += dy;
}

const Touch& Input::touch(int index) const {
  if (index < 0 || index >= touch_count()) {
    throw std::out_of_range("touch " + std::to_string(index) + " asked for, but " +
                            std::to_string(touch_count()) + " touches are down");
  }
  return touches_[static_cast<std::size_t>(index)];
}

void Input::set_multi_touch_enabled(bool enabled) {
  multi_touch_ = enabled;
  if (enabled || touches_.size() <= 1) return;
  // The first touch stays, so the pointer needs no update. Switching back on does not revive these
  // fingers; each is ignored until its touch_up().
  for (std::size_t i = 1; i < touches_.size(); ++i) ignored_touches_.push_back(touches_[i].id);
  touches_.resize(1);
}

Vec2 Input::to_game(float x, float y) const {
  return window_to_game({x, y}, static_cast<float>(window_height_));
}

// The pointer is good only until touches_ next gains or loses an element.
Touch* Input::find_touch(std::int64_t id) {
  for (auto& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

bool Input::ignored(std::int64_t id) const {
  return std::find(ignored_touches_.begin(), ignored_touches_.end(), id) != ignored_touches_.end();
}

void Input::pointer_changed(bool was_held) {
  bool held = pointer_held();
  if (held && !was_held) pointer_went_down_ = true;
  if (!held && was_held) pointer_went_up_ = true;
  // A released pointer stays where it was last held, which is where the UI takes its click.
  if (mouse_held_) {
    pointer_position_ = mouse_position_;
  } else if (!touches_.empty()) {
    pointer_position_ = touches_.front().position;
  }
}

}  // namespace shardsight::engine
