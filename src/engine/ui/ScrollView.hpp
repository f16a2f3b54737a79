// A vertically scrolling list: content moved inside a viewport by drags, inertia and the wheel.
//
// The content rectangle must be a child of the viewport rectangle. Past either end the content
// follows a drag with growing resistance and springs back when released. Normalised position 1
// puts the content's top at the viewport's top, 0 its bottom at the viewport's bottom.
// `value_changed` is raised once in every frame in which the content's position or either
// rectangle's size differs from the last time it was raised (or from creation).
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Event.hpp"

#include <optional>

namespace shardsight::engine {

class Camera;
class RectTransform;

class ScrollView : public Component {
 public:
  RectTransform* content = nullptr;
  // The visible window; the scroll view's own rectangle when left empty.
  RectTransform* viewport = nullptr;
  bool inertia = true;
  // The share of its speed that coasting content keeps after one second.
  float deceleration_rate = 0.135f;
  // About how long, in seconds, the content takes to spring back inside its ends.
  float elasticity = 0.1f;
  // UI units per wheel notch.
  float scroll_sensitivity = 60.0f;
  // UI units per second (about a centimetre a second on a phone) above which a press on the
  // list only catches it.
  float catch_speed = 50.0f;
  Event value_changed;

  // Clamped to [0, 1] when written; 0 while the content is no taller than the viewport.
  float vertical_normalized_position() const;
  void set_vertical_normalized_position(float value);

  // UI units per second, positive when the content moves up.
  float velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  void stop_movement() { velocity_ = 0.0f; }

  // Moving while it coasts, springs back from past an end, or measures a drag's speed.
  float next_change() const override;
  // A press landed on the list: it stops, and the result says whether it was moving faster
  // than `catch_speed`, in which case the press was only meant to stop it.
  bool catch_movement();

  // Pointer input, from the router; positions are screen pixels seen through `camera`.
  void begin_drag(Vec2 screen_point, const Camera& camera);
  void drag(Vec2 screen_point, const Camera& camera);
  void end_drag();
  void scroll(float notches);

  // Keyboard scrolling: the content moves by `pages` of the viewport's height, positive towards
  // the content's end, and stays within its ends.
  void page(float pages);
  // Moves the content the least that shows `item` (a rectangle within the content) whole, with
  // `margin` UI units to spare where the content's ends allow; a taller item shows its top.
  void reveal(const RectTransform& item, float margin);
  // `item` lies wholly inside the viewport.
  bool shows(const RectTransform& item) const;

 protected:
  void on_create() override;
  void on_update() override;
  void on_disable() override;

 private:
  struct Span {
    float min;
    float max;
    float size() const { return max - min; }
  };
  struct Reported {
    float position;
    float content_height;
    float view_height;
    bool operator==(const Reported&) const = default;
  };

  Span view_span() const;
  // The content's extent in the viewport, grown to the viewport's height when shorter.
  Span content_span() const;
  // How far content moved by `delta` must come back to stay within its ends.
  float correction_after(float delta) const;
  // Where `item` lies along the viewport's height, in the viewport's units.
  Span span_in_view(const RectTransform& item) const;
  // Moves the content by `delta` within its ends, ending any coasting.
  void move_within_ends(float delta);
  float content_y() const;
  void set_content_y(float y);
  Reported report() const;

  bool dragging_ = false;
  float pointer_start_ = 0.0f;
  float content_start_ = 0.0f;
  float velocity_ = 0.0f;
  float previous_y_ = 0.0f;
  std::optional<Reported> reported_;
};

}  // namespace shardsight::engine
