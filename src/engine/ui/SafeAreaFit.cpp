// Lays its rectangle over the canvas's safe area in layout units.
#include "engine/ui/SafeAreaFit.hpp"

#include "engine/platform/Screen.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>

namespace shardsight::engine {

// Refits the rectangle beside it to the canvas's safe area on creation and again at every update,
// so changed insets are picked up by recomputing. The unit size is worked out in screen pixels
// alone; fitting turns it into canvas units, sets it as the local scale and divides the area by
// it.
float SafeAreaFit::pixels_per_unit(const Screen& screen) {
  const float pixels_per_dp = std::max(screen.dpi, 1.0f) / 160.0f;
  const float safe_width = static_cast<float>(
      std::max(screen.width - screen.safe_area.left - screen.safe_area.right, 1));
  const float phone = static_cast<float>(std::max(screen.height, 1)) / design_height;
  const float tallest = std::max(phone, min_dp * pixels_per_dp);
  // The width limit can push a unit below `min_dp`. At 160 dpi a 900 by 400 window without insets
  // gives 0.5 from its height, raised to 0.711 by `min_dp`; the width would allow 2, so a unit is
  // 0.711 pixels.
  return std::min({max_dp * pixels_per_dp, safe_width / design_width, tallest});
}

void SafeAreaFit::fit() {
  const Canvas* canvas = nullptr;
  for (SceneObject* up = scene_object().parent(); up && !canvas; up = up->parent()) {
    canvas = up->get_component<Canvas>();
  }
  auto* rect = scene_object().get_component<RectTransform>();
  if (!canvas || !rect) return;
  const Vec2 size = canvas->size();
  const Screen& s = screen();
  const float units_per_pixel = size.y / static_cast<float>(std::max(s.height, 1));
  const Insets& inset = s.safe_area;
  const float left = static_cast<float>(inset.left) * units_per_pixel;
  const float right = static_cast<float>(inset.right) * units_per_pixel;
  const float top = static_cast<float>(inset.top) * units_per_pixel;
  const float bottom = static_cast<float>(inset.bottom) * units_per_pixel;
  const Vec2 area{std::max(size.x - left - right, 1.0f), std::max(size.y - top - bottom, 1.0f)};
  scale_ = pixels_per_unit(s) * units_per_pixel;
  rect->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->set_pivot({0.5f, 0.5f});
  rect->set_size_delta(area / scale_);
  // Equal insets cancel out; a top inset of 40 alone moves the centre down by 20.
  rect->set_anchored_position({(left - right) * 0.5f, (bottom - top) * 0.5f});
  if (transform().local_scale() != Vec3{scale_}) transform().set_local_scale(Vec3{scale_});
  for (const TopBacking& backing : top_backings) {
    if (!backing.rect) continue;
    // The inset is in canvas units and the backing in layout units: at scale 0.5 an inset of 20
    // adds 40.
    backing.rect->set_size_delta({backing.rect->size_delta().x, backing.height + top / scale_});
  }
}

void SafeAreaFit::on_create() {
  fit();
}

void SafeAreaFit::on_update() {
  fit();
}

}  // namespace shardsight::engine
