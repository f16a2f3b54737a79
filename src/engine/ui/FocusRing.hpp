// The focus ring: a band around the button the keyboard or a pad has focused (UiFocus), lined
// on both sides with a halo, so that it reads alike over whatever the button sits on.
//
// Its object goes under a canvas, drawn after everything the focus can reach, its rectangle
// stretched over the canvas: the band's sizes are in that canvas's UI units. It takes no pointer.
#pragma once

#include "engine/ui/Graphic.hpp"

namespace shardsight::engine {

class UiFocus;

class FocusRing : public Graphic {
 public:
  FocusRing() { raycast_target = false; }

  const UiFocus* focus = nullptr;
  // The band is `color`; the halo fills the gap to the button and lines the band's outside.
  Color halo{0.0f, 0.0f, 0.0f, 1.0f};
  float gap = 4.0f;
  float width = 5.0f;
  float halo_width = 2.0f;
  // The rounding of the band's inner corners, never more than half the button's shorter side.
  float corner_radius = 28.0f;

  void draw(DrawList& list) const override;
};

}  // namespace shardsight::engine
