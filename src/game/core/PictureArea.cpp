// Lays out the picture area on every screen shape.
#include "game/core/PictureArea.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SafeAreaFit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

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

// Where the picture may go, in layout units: half the width it may take, the cloud's upper and
// lower bounds and the flat picture's lower bound.
struct Room {
  float half_width, top, caption, bottom;
};

struct Placed {
  float share;   // of the room's width and of its height between the bounds
  float centre;  // the height of the picture's centre
  float depth;   // how far the shards lie in front and behind, in layout units
};

// The largest share k of the room for which a centre exists with the cloud between `bottom` and
// `top` and the flat picture above the caption, the depth growing with the half side of the
// largest square the area holds as `depth` says.
Placed place(const Room& room, const std::function<float(float)>& depth) {
  const float half_width = std::max(room.half_width, 1.0f);
  const float half_height = std::max((room.top - room.caption) * 0.5f, 1.0f);
  const float diagonal = std::sqrt(half_width * half_width + half_height * half_height);
  const float half_side = std::min(half_width, half_height);
  auto radius = [&](float k) {
    const float d = depth(k * half_side);
    return std::sqrt(k * k * diagonal * diagonal + d * d);
  };
  auto lowest_centre = [&](float k) {
    return std::max(room.bottom + radius(k), room.caption + k * half_height);
  };
  auto fits = [&](float k) { return lowest_centre(k) <= room.top - radius(k); };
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
  const float centre = (lowest_centre(k) + std::max(lowest_centre(k), room.top - radius(k))) * 0.5f;
  return {k, centre, depth(k * half_side)};
}

float world_scale(const engine::Transform& t) {
  return glm::length(engine::Vec3{t.local_to_world()[0]});
}

}  // namespace

void PictureArea::Fit() {
  auto* area = scene_object().get_component<engine::RectTransform>();
  engine::SceneObject* parent = scene_object().parent();
  if (!area || !parent || !safeArea) return;
  const engine::Transform& layout = safeArea->transform();
  const engine::Rect safe = safeArea->rect();
  const float gap = margin;

  float top = safe.max().y - gap;
  for (const engine::RectTransform* control : controlsAbove) {
    if (control) top = std::min(top, box_in(*control, layout).bottom - gap);
  }
  float caption = safe.min().y + gap;
  for (const engine::RectTransform* below : captionsBelow) {
    if (below) caption = std::max(caption, box_in(*below, layout).top + gap);
  }
  const Room room{safe.width * 0.5f - 2.0f * gap, top, caption, safe.min().y};

  // The same controls on the upright phone, where the shards lie `phone_depth` deep: the share of
  // the picture's half side that depth is there, which every larger picture keeps.
  const float phone_depth = scatterDepth / kPhoneWorldPerUnit;
  const float half_w = engine::SafeAreaFit::design_width * 0.5f;
  const float half_h = engine::SafeAreaFit::design_height * 0.5f;
  const Room phone{half_w - 2.0f * gap, half_h - (safe.max().y - top),
                   -half_h + (caption - safe.min().y), -half_h};
  const Placed reference = place(phone, [&](float) { return phone_depth; });
  const float phone_half_side =
      reference.share * std::min(phone.half_width, (phone.top - phone.caption) * 0.5f);
  const float share = phone_depth / std::max(phone_half_side, 1.0f);

  const Placed placed =
      place(room, [&](float half_side) { return std::max(phone_depth, share * half_side); });
  zoom_ = placed.depth / phone_depth;

  const float layout_units =
      world_scale(layout) / std::max(world_scale(parent->transform()), 1e-9f);
  const engine::Vec3 centre = parent->transform().inverse_transform_point(
      layout.transform_point({safe.center().x, placed.centre, 0.0f}));
  const float half_height = (room.top - room.caption) * 0.5f;
  area->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area->set_pivot({0.5f, 0.5f});
  area->set_size_delta(
      engine::Vec2{2.0f * placed.share * room.half_width, 2.0f * placed.share * half_height} *
      layout_units);
  area->set_anchored_position({centre.x, centre.y});
}

void PictureArea::on_create() {
  Fit();
}

void PictureArea::on_update() {
  Fit();
}

}  // namespace shardsight::game
