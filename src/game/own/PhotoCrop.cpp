// The photo's square in the preview.
#include "game/own/PhotoCrop.hpp"

#include "engine/platform/Input.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/GameTime.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/PointerState.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiImage.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

namespace shardsight::game {
namespace {

// A wheel notch turned away from the player zooms in: the square shrinks by this factor.
constexpr float kWheelZoom = 1.1f;
// Seconds the wheel rests before its change is handed on (a level is made of it).
constexpr float kWheelRest = 0.35f;

engine::RectTransform& RectOf(const engine::Component& c) {
  return *c.scene_object().get_component<engine::RectTransform>();
}

// The photo as a sprite's picture: straight alpha, rows from the top.
engine::Image SpriteOf(const maker::Image& picture) {
  engine::Image out(picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const maker::Rgba& p = picture.at(x, y);
      const float a = std::clamp(p.a, 0.0f, 1.0f);
      auto straight = [&](float v) { return std::clamp(a > 0 ? v / a : 0.0f, 0.0f, 1.0f); };
      out.set(x, y, {straight(p.r), straight(p.g), straight(p.b), a});
    }
  }
  return out;
}

}  // namespace

void PhotoCrop::Show(const maker::Image& picture, const maker::Square& first) {
  width_ = picture.width();
  height_ = picture.height();
  photo->sprite = std::make_shared<engine::Texture>(SpriteOf(picture), "own photo");
  // The photo at its proportions, as large as the room allows.
  const engine::Vec2 room = RectOf(*this).size();
  const float scale =
      std::min(room.x / static_cast<float>(width_), room.y / static_cast<float>(height_));
  RectOf(*photo).set_size({width_ * scale, height_ * scale});
  grabbed_.reset();
  spread_.reset();
  wheelRest_.reset();
  square_ = moving_ = maker::fitted_square(width_, height_, first);
  LayOut(square_);
}

float PhotoCrop::SquareUnits() const {
  return width_ > 0 ? static_cast<float>(moving_.side) * RectOf(*photo).size().x / width_ : 0.0f;
}

void PhotoCrop::LayOut(const maker::Square& shown) {
  moving_ = shown;
  const engine::Vec2 size = RectOf(*photo).size();
  const float unit = width_ > 0 ? size.x / static_cast<float>(width_) : 0.0f;
  // Photo pixels (origin top-left, y down) to the photo rectangle's units (origin centre, y up).
  const float left = static_cast<float>(shown.x) * unit - size.x * 0.5f;
  const float top = size.y * 0.5f - static_cast<float>(shown.y) * unit;
  const float side = static_cast<float>(shown.side) * unit;
  engine::RectTransform& over = *square->get_component<engine::RectTransform>();
  over.set_size({side, side});
  over.set_anchored_position({left + side * 0.5f, top - side * 0.5f});
  // Above, below, then left and right between them, then the square itself.
  const float right = left + side, bottom = top - side;
  const float half_w = size.x * 0.5f, half_h = size.y * 0.5f;
  const engine::Vec2 boxes[5][2] = {{{-half_w, top}, {half_w, half_h}},
                                    {{-half_w, -half_h}, {half_w, bottom}},
                                    {{-half_w, bottom}, {left, top}},
                                    {{right, bottom}, {half_w, top}},
                                    {{left, bottom}, {right, top}}};
  for (int i = 0; i < 5; ++i) {
    const engine::Vec2 lo = boxes[i][0], hi = boxes[i][1];
    engine::RectTransform& shade = RectOf(*shades[i]);
    shade.set_size({std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)});
    shade.set_anchored_position((lo + hi) * 0.5f);
  }
  const bool settled = !grabbed_ && !spread_ && !wheelRest_;
  square->set_active(settled);
  shades[4]->scene_object().set_active(settled);
}

std::optional<engine::Vec2> PhotoCrop::PhotoPixel(engine::Vec2 screen) const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera || width_ == 0) return std::nullopt;
  const engine::RectTransform& rect = RectOf(*photo);
  const std::optional<engine::Vec2> local = rect.screen_to_local(screen, *camera);
  if (!local) return std::nullopt;
  const engine::Vec2 size = rect.size();
  return engine::Vec2{(local->x / size.x + 0.5f) * static_cast<float>(width_),
                      (0.5f - local->y / size.y) * static_cast<float>(height_)};
}

void PhotoCrop::Settle(const maker::Square& settled) {
  grabbed_.reset();
  spread_.reset();
  wheelRest_.reset();
  const bool changed = !(settled == square_);
  square_ = settled;
  LayOut(settled);
  if (changed && chosen) chosen(settled);
}

void PhotoCrop::on_update() {
  const engine::Input& in = engine::input();
  auto inside = [&](std::optional<engine::Vec2> p) {
    return p && p->x >= 0 && p->y >= 0 && p->x <= width_ && p->y <= height_;
  };
  auto resized = [&](const maker::Square& from, double side) {
    side = maker::fitted_square(width_, height_, {0, 0, side}).side;
    const double cx = from.x + from.side * 0.5, cy = from.y + from.side * 0.5;
    return maker::fitted_square(width_, height_, {cx - side * 0.5, cy - side * 0.5, side});
  };
  if (in.touch_count() >= 2) {
    // Two fingers: the square grows and shrinks with their spread, about its middle.
    const auto a = PhotoPixel(in.touch(0).position), b = PhotoPixel(in.touch(1).position);
    if (a && b) {
      const float spread = std::max(1.0f, glm::distance(*a, *b));
      if (!spread_) {
        spread_ = spread;
        pinched_ = moving_;
        grabbed_.reset();
      }
      LayOut(resized(pinched_, pinched_.side * spread / *spread_));
    }
    return;
  }
  if (spread_) {
    // A finger lifted: the pinch is over; a finger still down may drag on from here.
    Settle(moving_);
    return;
  }
  // The pointer, or the mouse while nothing is pressed, as the UI sees it.
  const std::optional<engine::Vec2> at = PhotoPixel(engine::PointerState::from(in).position);
  if (in.pointer_down_this_frame() && inside(at)) {
    grabbed_ = *at - engine::Vec2{static_cast<float>(moving_.x), static_cast<float>(moving_.y)};
    LayOut(moving_);
  }
  if (grabbed_) {
    if (in.pointer_held() && at) {
      LayOut(maker::fitted_square(width_, height_,
                                  {at->x - grabbed_->x, at->y - grabbed_->y, moving_.side}));
    }
    if (!in.pointer_held()) Settle(moving_);
    return;
  }
  if (in.wheel_delta() != 0.0f && inside(at)) {
    wheelRest_ = 0.0f;
    LayOut(resized(moving_, moving_.side / std::pow(kWheelZoom, in.wheel_delta())));
    return;
  }
  if (wheelRest_) {
    *wheelRest_ += time().delta();
    if (*wheelRest_ >= kWheelRest) Settle(moving_);
  }
}

float PhotoCrop::next_change() const {
  return wheelRest_ ? std::max(0.0f, kWheelRest - *wheelRest_) : engine::kNoChange;
}

void PhotoCrop::on_enable() {
  // Two fingers resize the square; the level screen follows one finger only.
  engine::input().set_multi_touch_enabled(true);
}

void PhotoCrop::on_disable() {
  grabbed_.reset();
  spread_.reset();
  wheelRest_.reset();
  engine::input().set_multi_touch_enabled(false);
}

}  // namespace shardsight::game
