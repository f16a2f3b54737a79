// Lays its rectangle over the canvas's safe area and scales it down uniformly where that area is
// narrower than the width its content is designed for, so one layout fits every screen shape.
//
// Its parent must cover the whole canvas (the canvas itself, or a rectangle stretched over
// it). Content below it is laid out in its units: `design_width` wide or wider, as tall as the
// safe area makes it. On a 9:16 screen without insets it is exactly the canvas, at scale 1.
#pragma once

#include "engine/math/Types.hpp"
#include "engine/scene/Component.hpp"

#include <vector>

namespace shardsight::engine {

class RectTransform;

class SafeAreaFit : public Component {
 public:
  float design_width = 450.0f;

  // A backing anchored to this rectangle's top edge that must also cover the inset above it (a
  // bar behind a notch), and its height without the inset, in this rectangle's units.
  struct TopBacking {
    RectTransform* rect = nullptr;
    float height = 0.0f;
  };
  std::vector<TopBacking> top_backings;

  // Units of the canvas per unit of this rectangle: 1, or less on narrow screens.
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
