// Lays out the picture area on every screen shape.
#include "game/core/PictureArea.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::game {
namespace {

// The extent of a rectangle's world corners in the local units of a transform.
struct Box {
  float left, bottom, right, top;
};

Box box_in(const engine::RectTransform& rect, const engine::Transform& space) {
  const auto corners = rect.world_corners();
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const engine::Vec3& corner : corners) {
    const engine::Vec3 p = space.inverse_transform_point(corner);
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
  return box;
}

}  // namespace

void PictureArea::Fit() {
  auto* area = scene_object().get_component<engine::RectTransform>();
  engine::SceneObject* parent = scene_object().parent();
  if (!area || !parent || !safeArea) return;
  const engine::Transform& space = parent->transform();
  const Box safe = box_in(*safeArea, space);
  // Layout units of the safe area per unit of the canvas, and world units per canvas unit.
  const float layout = safeArea->transform().local_scale().x;
  const float world = std::abs(space.local_scale().y);
  if (world <= 0.0f) return;
  const float gap = margin * layout;

  float top = safe.top - gap;
  for (const engine::RectTransform* control : controlsAbove) {
    if (control) top = std::min(top, box_in(*control, space).bottom - gap);
  }
  float caption = safe.bottom + gap;
  for (const engine::RectTransform* below : captionsBelow) {
    if (below) caption = std::max(caption, box_in(*below, space).top + gap);
  }
  const float bottom = safe.bottom;
  const float depth = scatterDepth / world;
  const float half_width = std::max((safe.right - safe.left) * 0.5f - 2.0f * gap, 1.0f);
  const float half_height = std::max((top - caption) * 0.5f, 1.0f);

  // The largest share k of the whole room for which a centre c exists with the cloud between
  // `bottom` and `top` and the flat picture above the caption.
  auto radius = [&](float k) {
    return std::sqrt(k * k * (half_width * half_width + half_height * half_height) + depth * depth);
  };
  auto lowest_centre = [&](float k) {
    return std::max(bottom + radius(k), caption + k * half_height);
  };
  auto fits = [&](float k) { return lowest_centre(k) <= top - radius(k); };
  float low = 0.05f, high = 1.0f;
  if (fits(high)) {
    low = high;
  } else {
    for (int i = 0; i < 24; ++i) {
      const float middle = (low + high) * 0.5f;
      (fits(middle) ? low : high) = middle;
    }
  }
  const float k = low;
  const float centre = (lowest_centre(k) + std::max(lowest_centre(k), top - radius(k))) * 0.5f;
  area->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area->set_pivot({0.5f, 0.5f});
  area->set_size_delta({2.0f * k * half_width, 2.0f * k * half_height});
  area->set_anchored_position({(safe.left + safe.right) * 0.5f, centre});
}

void PictureArea::on_create() {
  Fit();
}

void PictureArea::on_update() {
  Fit();
}

}  // namespace shardsight::game
