// The per-frame input state, fed by the platform and read by the game.
#include "engine/platform/Input.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace shardsight::engine {

Vec2 window_to_game(Vec2 window, float window_height) {
  return {window.x, window_height - window.y};
}

void Input::set_window_size(int width, int height) {
  window_width_ = width;
  window_height_ = height;
}

void Input::begin_frame() {
  back_pressed_ = false;
  wheel_delta_ = 0.0f;
  pointer_went_down_ = false;
  pointer_went_up_ = false;
}

void Input::mouse_move(float x, float y) {
  bool was_held = pointer_held();
  mouse_position_ = to_game(x, y);
  pointer_changed(was_held);
}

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
    pointer_changed(pointer_held());
    return;
  }
  if (!multi_touch_ && !touches_.empty()) {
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
  touches_.erase(it);
  pointer_changed(was_held);
}

void Input::key_back() {
  back_pressed_ = true;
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
  for (std::size_t i = 1; i < touches_.size(); ++i) ignored_touches_.push_back(touches_[i].id);
  touches_.resize(1);
}

Vec2 Input::to_game(float x, float y) const {
  return window_to_game({x, y}, static_cast<float>(window_height_));
}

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
