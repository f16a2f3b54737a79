// Lays out the game screen around its picture.
#include "game/core/PictureArea.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/SafeAreaFit.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace shardsight::game {
namespace {

using engine::Rect;

// The extent of a rectangle's world corners in the local units of a transform.
Rect box_in(const engine::RectTransform& rect, const engine::Transform& space) {
  const auto corners = rect.world_corners();
  float left = 1e9f, bottom = 1e9f, right = -1e9f, top = -1e9f;
  for (const engine::Vec3& corner : corners) {
    const engine::Vec3 p = space.inverse_transform_point(corner);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  return {left, bottom, right - left, top - bottom};
}

// Where the picture may go, in layout units: its sides, the cloud's upper and lower bounds and
// the flat picture's lower bound. Beside columns the cloud keeps between the sides too; under a
// bar it may run past them, as it does off the phone's edges.
struct Room {
  float left, right, top, caption, bottom;
  bool clear_sides = false;
};

struct Placed {
  float share;      // of the room's width and of its height between the bounds
  float centre;     // the height of the picture's centre
  float depth;      // how far the shards lie in front and behind
  float half_side;  // of the largest square the area holds
};

// The largest share k of the room for which a centre exists with the cloud between `bottom` and
// `top` (and the sides, where it must clear them) and the flat picture above the caption, the
// depth growing with the half side of the largest square the area holds as `depth` says.
Placed place(const Room& room, const std::function<float(float)>& depth) {
  const float half_width = std::max((room.right - room.left) * 0.5f, 1.0f);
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
  auto fits = [&](float k) {
    return lowest_centre(k) <= room.top - radius(k) &&
           (!room.clear_sides || radius(k) <= half_width);
  };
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
  return {k, centre, depth(k * half_side), k * half_side};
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
  const Rect safe = safeArea->rect();
  const float gap = margin;
  std::vector<Rect> fixed;
  for (const engine::RectTransform* corner : corners) {
    if (corner) fixed.push_back(box_in(*corner, layout));
  }

  // Above: the play parts and the corners bound the top, the result parts the flat picture's foot.
  // `shift` moves the corners, which hang from the top, onto a safe area of another height.
  auto above = [&](const Rect& space, float shift) {
    Room room{space.x + 2.0f * gap, space.max().x - 2.0f * gap, space.max().y - gap, space.y + gap,
              space.y};
    for (const Rect& box : fixed) room.top = std::min(room.top, box.y + shift - gap);
    for (const Part& part : parts) {
      const Rect box = part.above.in(space);
      if (part.result) {
        room.caption = std::max(room.caption, box.max().y + gap);
      } else {
        room.top = std::min(room.top, box.y - gap);
      }
    }
    return room;
  };
  // Beside: the parts and the corners left of the middle bound the left side, those right of it
  // the right; the picture runs from the top to the foot.
  auto beside = [&]() {
    Room room{safe.x + gap, safe.max().x - gap, safe.max().y - gap, safe.y + gap, safe.y, true};
    auto bound = [&](const Rect& box) {
      if (box.center().x < safe.center().x) {
        room.left = std::max(room.left, box.max().x + gap);
      } else {
        room.right = std::min(room.right, box.x - gap);
      }
    };
    for (const Rect& box : fixed) bound(box);
    for (const Part& part : parts) bound(part.beside.in(safe));
    return room;
  };

  // The upright phone, where the shards lie `phone_depth` deep: the share of the picture's half
  // side that depth is there, which every larger picture keeps.
  const float phone_depth = scatterDepth / kPhoneWorldPerUnit;
  const Rect phone_safe{-engine::SafeAreaFit::design_width * 0.5f,
                        -engine::SafeAreaFit::design_height * 0.5f,
                        engine::SafeAreaFit::design_width, engine::SafeAreaFit::design_height};
  const Placed phone = place(above(phone_safe, phone_safe.max().y - safe.max().y),
                             [&](float) { return phone_depth; });
  const float share = phone_depth / std::max(phone.half_side, 1.0f);
  auto depth = [&](float half_side) { return std::max(phone_depth, share * half_side); };

  const Room rooms[2] = {above(safe, 0.0f), beside()};
  const Placed placed[2] = {place(rooms[0], depth), place(rooms[1], depth)};
  const int chosen = placed[1].half_side > placed[0].half_side ? 1 : 0;
  const Arrangement arrangement = chosen == 1 ? Arrangement::Beside : Arrangement::Above;
  if (!applied_ || arrangement != arrangement_) {
    for (const Part& part : parts) {
      if (part.rect)
        (arrangement == Arrangement::Beside ? part.beside : part.above).apply(*part.rect);
    }
    arrangement_ = arrangement;
    applied_ = true;
  }
  const Room& room = rooms[chosen];
  const Placed& fit = placed[chosen];
  zoom_ = fit.depth / phone_depth;

  const float layout_units =
      world_scale(layout) / std::max(world_scale(parent->transform()), 1e-9f);
  const engine::Vec3 centre = parent->transform().inverse_transform_point(
      layout.transform_point({(room.left + room.right) * 0.5f, fit.centre, 0.0f}));
  const engine::Vec2 half{(room.right - room.left) * 0.5f, (room.top - room.caption) * 0.5f};
  area->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
  area->set_pivot({0.5f, 0.5f});
  area->set_size_delta(2.0f * fit.share * half * layout_units);
  area->set_anchored_position({centre.x, centre.y});
}

void PictureArea::on_create() {
  Fit();
}

void PictureArea::on_update() {
  Fit();
}

}  // namespace shardsight::game
