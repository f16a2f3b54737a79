// Lays its rectangle over the canvas's safe area in layout units: density-independent units that
// make the upright 9:16 phone exactly `design_width` by `design_height`, so one layout suits every
// screen.
//
// A layout unit is as large as the phone's screen makes it, where that screen is 450 units wide
// and at least 800 high, but never larger than `max_dp` dp, so a tablet or a desktop window has
// more units to lay out, not larger ones; and never smaller than `min_dp` dp (the narrowest
// phone's) where the width allows, so a short landscape window keeps tap targets and text the size
// they are on a phone and has fewer units down instead. Its parent must cover the whole canvas (the
// canvas itself, or a rectangle stretched over it). On a 9:16 phone without insets it is exactly
// the canvas, at scale 1.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {

class RectTransform;
struct Screen;

class SafeAreaFit : public Component {
 public:
  static constexpr float design_width = 450.0f;
  static constexpr float design_height = 800.0f;
  // dp per layout unit: a 320 dp phone at the least, one dp at the most.
  static constexpr float min_dp = 320.0f / design_width;
  static constexpr float max_dp = 1.0f;

  // Screen pixels per layout unit on `screen`.
  static float pixels_per_unit(const Screen& screen);

  // A backing anchored to this rectangle's top edge that must also cover the inset above it (a
  // bar behind a notch), and its height without the inset, in this rectangle's units.
  struct TopBacking {
    RectTransform* rect = nullptr;
    float height = 0.0f;
  };
  std::vector<TopBacking> top_backings;

  // Units of the canvas per layout unit: 1 on the upright phone, less on larger screens and on
  // narrow ones, more on short windows.
  float scale() const { return scale_; }

  // Follows the canvas and the screen's insets; runs on creation and every frame.
  void fit();
  float next_change() const override { return kNoChange; }

 protected:
  void on_create() override;
  void on_update() override;

 private:
  float scale_ = 1.0f;
};

}  // namespace shardsight::engine
