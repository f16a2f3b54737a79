// A vertically scrolling list.
#include "engine/ui/ScrollView.hpp"

#include "engine/Log.hpp"
#include "engine/scene/GameTime.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/PointerRouter.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFocus.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::engine {
namespace {

// Keeps content within the ends of its viewport by one shared measure: how far a given move would
// have to come back. Drags soften that correction into a rubber band, wheel, keys and reveals
// apply it in full, and the frame update springs along it after release. Speed is measured while
// dragging and spent by coasting or the spring afterwards. All positions are the content's
// anchored y, where a larger value moves the content up.
constexpr float kEpsilon = 0.001f;

// The pull of content dragged `overshoot` past an end: it grows ever slower towards one
// viewport height.
float rubber_band(float overshoot, float view_size) {
  if (view_size <= 0.0f) return 0.0f;
  // In a viewport 100 high, an overshoot of 100 gives 1 - 1 / 1.55, a pull of about 35.
  const float pulled = (1.0f - 1.0f / (std::abs(overshoot) * 0.55f / view_size + 1.0f)) * view_size;
  return std::copysign(pulled, overshoot);
}

// A critically damped spring from `current` towards `target`, reaching it in about
// `smooth_time`; `speed` carries the spring's velocity from frame to frame.
float spring_towards(float current, float target, float& speed, float smooth_time, float dt) {
  smooth_time = std::max(0.0001f, smooth_time);
  const float omega = 2.0f / smooth_time;
  const float x = omega * dt;
  // Approximates exp(-x) closely for the small steps of a frame, and stays between 0 and 1 for a
  // long one, so a slow frame cannot make the spring blow up.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float next = target + (change + temp) * decay;
  // The two sides agree once the step has reached or passed the target: rising and now above it,
  // or falling and no longer above it. Stopping there keeps the spring from swinging past the end.
  if ((target - current > 0.0f) == (next > target)) {
    next = target;
    speed = 0.0f;
  }
  return next;
}

}  // namespace

void ScrollView::on_create() {
  if (!viewport) viewport = scene_object().get_component<RectTransform>();
  if (content && viewport && content->parent_rect() != viewport) {
    log_warning(scene_object().name(), "scroll content is not a child of its viewport");
  }
  if (content && viewport) {
    // Recording the starting state keeps the first update from raising `value_changed` when
    // nothing has moved since creation.
    reported_ = report();
    previous_y_ = content_y();
  }
}

ScrollView::Span ScrollView::view_span() const {
  const Rect r = viewport->rect();
  return {r.y, r.y + r.height};
}

ScrollView::Span ScrollView::content_span() const {
  Span span = span_in_view(*content);
  const float missing = view_span().size() - span.size();
  // The pivot decides where short content rests. With a viewport of 300, content of 100 and a
  // pivot at the top, all 200 missing units go below, so the content sits at the top.
  if (missing > 0.0f) {
    span.min -= missing * content->pivot().y;
    span.max += missing * (1.0f - content->pivot().y);
  }
  return span;
}

float ScrollView::correction_after(float delta) const {
  const Span view = view_span();
  const Span c = content_span();
  // A positive value is a gap above the content's top. It is tested before the bottom, so the top
  // wins if both ends are off. With a view from 0 to 100 and content ending at 90, the content
  // must move up by 10.
  const float below_top = view.max - (c.max + delta);
  const float above_bottom = view.min - (c.min + delta);
  if (below_top > kEpsilon) return below_top;
  if (above_bottom < -kEpsilon) return above_bottom;
  return 0.0f;
}

float ScrollView::content_y() const {
  return content->anchored_position().y;
}

void ScrollView::set_content_y(float y) {
  const Vec2 p = content->anchored_position();
  if (p.y != y) content->set_anchored_position({p.x, y});
}

ScrollView::Reported ScrollView::report() const {
  return {content_y(), content->size().y, viewport->size().y};
}

float ScrollView::vertical_normalized_position() const {
  if (!content || !viewport) return 0.0f;
  const Span view = view_span();
  const Span c = content_span();
  const float hidden = c.size() - view.size();
  if (hidden <= kEpsilon) return view.min > c.min + kEpsilon ? 1.0f : 0.0f;
  return (view.min - c.min) / hidden;
}

void ScrollView::set_vertical_normalized_position(float value) {
  if (!content || !viewport) return;
  value = std::clamp(value, 0.0f, 1.0f);
  const Span view = view_span();
  const Span c = content_span();
  const float hidden = std::max(0.0f, c.size() - view.size());
  // Content of 300 in a view of 100 hides 200: at value 1 its bottom lies 200 below the view's,
  // which brings the tops together.
  const float wanted_min = view.min - value * hidden;
  set_content_y(content_y() + (wanted_min - c.min));
  velocity_ = 0.0f;
}

bool ScrollView::catch_movement() {
  // The speed is read before it is cleared; a slower coast is stopped too, but the press still
  // counts as an ordinary one.
  const bool moving = std::abs(velocity_) > catch_speed;
  velocity_ = 0.0f;
  return moving;
}

void ScrollView::begin_drag(Vec2 screen_point, const Camera& camera) {
  if (!content || !viewport) return;
  const std::optional<Vec2> local = viewport->screen_to_local(screen_point, camera);
  if (!local) return;
  dragging_ = true;
  // The pointer is measured in the viewport, which stays put while the content moves. Each drag
  // then works from these two starting values, so rounding does not build up over a long drag.
  pointer_start_ = local->y;
  content_start_ = content_y();
  velocity_ = 0.0f;
}

void ScrollView::drag(Vec2 screen_point, const Camera& camera) {
  if (!dragging_) return;
  const std::optional<Vec2> local = viewport->screen_to_local(screen_point, camera);
  if (!local) return;
  float y = content_start_ + (local->y - pointer_start_);
  const float correction = correction_after(y - content_y());
  y += correction;
  // The correction points back inside, so after it has put the content exactly at its end,
  // subtracting the band lets it out again on the side it was dragged to.
  if (correction != 0.0f) y -= rubber_band(correction, view_span().size());
  set_content_y(y);
}

void ScrollView::end_drag() {
  dragging_ = false;
}

void ScrollView::move_within_ends(float delta) {
  delta += correction_after(delta);
  set_content_y(content_y() + delta);
  velocity_ = 0.0f;
}

void ScrollView::scroll(float notches) {
  if (!content || !viewport || notches == 0.0f) return;
  // Turning the wheel away from the user is positive and moves the content down, towards its top.
  move_within_ends(-notches * scroll_sensitivity);
}

void ScrollView::page(float pages) {
  if (!content || !viewport) return;
  // A page keeps a little of the last one in view, to read on from.
  move_within_ends(pages * view_span().size() * 0.9f);
}

ScrollView::Span ScrollView::span_in_view(const RectTransform& item) const {
  const Mat4 to_viewport = viewport->transform().world_to_local();
  const auto corners = item.world_corners();
  // Going through world space accounts for any scale or offset between the item and the viewport,
  // however deeply the item is nested.
  const float bottom = Vec3{to_viewport * Vec4{corners[0], 1.0f}}.y;
  const float top = Vec3{to_viewport * Vec4{corners[1], 1.0f}}.y;
  return {std::min(bottom, top), std::max(bottom, top)};
}

void ScrollView::reveal(const RectTransform& item, float margin) {
  if (!content || !viewport) return;
  const Span view = view_span();
  const Span shown = span_in_view(item);
  float delta = 0.0f;
  // Too tall an item also takes this branch, so its top is aligned even when its bottom is the
  // part out of view.
  if (shown.max > view.max - margin || shown.size() > view.size() - 2.0f * margin) {
    delta = view.max - margin - shown.max;
  } else if (shown.min < view.min + margin) {
    // With a view from 0 to 100 and a margin of 10, an item from -30 to -10 asks for a move of 40,
    // ending at 10 to 30.
    delta = view.min + margin - shown.min;
  }
  if (delta != 0.0f) move_within_ends(delta);
}

bool ScrollView::shows(const RectTransform& item) const {
  if (!content || !viewport) return false;
  const Span view = view_span();
  const Span shown = span_in_view(item);
  return shown.min >= view.min - kEpsilon && shown.max <= view.max + kEpsilon;
}

void ScrollView::on_update() {
  if (!content || !viewport) return;
  const float dt = time().delta();
  if (!dragging_ && dt > 0.0f) {
    const float correction = correction_after(0.0f);
    float y = content_y();
    if (correction != 0.0f) {
      float speed = velocity_;
      // The spring takes over the coasting speed, so content that runs past an end slows and turns
      // back without a jolt.
      y = spring_towards(y, y + correction, speed, elasticity, dt);
      velocity_ = std::abs(speed) < 1.0f ? 0.0f : speed;
    } else if (inertia && velocity_ != 0.0f) {
      // Raising the rate to the frame's time makes the loss independent of the frame rate: one
      // second keeps 0.135 of the speed however many frames it is split into.
      velocity_ *= std::pow(deceleration_rate, dt);
      if (std::abs(velocity_) < 1.0f) velocity_ = 0.0f;
      y += velocity_ * dt;
    } else {
      velocity_ = 0.0f;
    }
    set_content_y(y);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const float measured = (content_y() - previous_y_) / dt;
    // Smooths the measured speed: at 60 frames a second each frame closes a sixth of the
    // difference, so one uneven frame just before release does not decide the coast.
    velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  previous_y_ = content_y();

  const Reported now = report();
  if (!reported_ || !(*reported_ == now)) {
    // Stored before raising, so if a handler moves the content again, the next update sees a
    // difference and reports it.
    reported_ = now;
    value_changed.raise();
  }
}

float ScrollView::next_change() const {
  if (!content || !viewport) return kNoChange;
  // Below a unit a second the speed is spent: a coast stops there, a drag's measure is nil.
  if (std::abs(velocity_) >= 1.0f) return 0.0f;
  // Content held past an end has no movement of its own coming, since the spring runs only after
  // release.
  return dragging_ || correction_after(0.0f) == 0.0f ? kNoChange : 0.0f;
}

void ScrollView::on_disable() {
  // Cleared so that enabling the list again resumes neither the old drag nor its coast.
  dragging_ = false;
  velocity_ = 0.0f;
  PointerRouter::forget(*this);
  UiFocus::forget(*this);
}

}  // namespace shardsight::engine
