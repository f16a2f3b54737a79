// The focus ring.
#include "engine/ui/FocusRing.hpp"

#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiFocus.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace shardsight::engine {
namespace {

// Draws the focus ring as flat coloured triangles around the rectangle of the button that the
// focus reports. draw() takes that button's world corners, converts the ring's UI sizes to world
// units and hands one Outline to add_band twice, halo first and band second. Both passes sample
// the same outline at different offsets, so the rounded corners share their centres and stay
// parallel.
constexpr int kCornerSegments = 8;
constexpr float kQuarterTurn = 1.5707963f;

// The rounded rectangle `offset` outside `min`..`max`, whose corners round about centres
// `radius` inside them, as points anticlockwise from the bottom-right corner.
struct Outline {
  Vec2 min, max;
  float radius;

  // Each corner takes nine points, so `i` runs from 0 to 35. Points 0 to 8 turn from -90° to 0°
  // about the bottom-right centre, and point 9 starts at 0° about the top-right one. The straight
  // sides need no points of their own: they are the steps between corners, such as 8 to 9.
  Vec2 point(int i, float offset) const {
    const int corner = i / (kCornerSegments + 1);
    const float angle = (static_cast<float>(corner) - 1.0f +
                         static_cast<float>(i % (kCornerSegments + 1)) / kCornerSegments) *
                        kQuarterTurn;
    const Vec2 inner_min = min + radius;
    const Vec2 inner_max = max - radius;
    const std::array<Vec2, 4> centres = {Vec2{inner_max.x, inner_min.y}, inner_max,
                                         Vec2{inner_min.x, inner_max.y}, inner_min};
    return centres[static_cast<std::size_t>(corner)] +
           (radius + offset) * Vec2{std::cos(angle), std::sin(angle)};
  }
};

constexpr int kPoints = 4 * (kCornerSegments + 1);

// The band between `from` and `to` outside the outline, two triangles between each pair of
// neighbouring points.
void add_band(DrawList& list, const Outline& outline, float from, float to, float z, Color color) {
  std::span<Vertex> v = list.add(DrawState{}, 2 * kPoints);
  for (int i = 0; i < kPoints; ++i) {
    // The last point pairs with the first, which closes the ring.
    const int j = (i + 1) % kPoints;
    const Vec2 a = outline.point(i, from), b = outline.point(i, to);
    const Vec2 c = outline.point(j, to), d = outline.point(j, from);
    const Vec3 quad[6] = {{a, z}, {b, z}, {c, z}, {a, z}, {c, z}, {d, z}};
    for (int k = 0; k < 6; ++k) v[static_cast<std::size_t>(6 * i + k)] = {quad[k], color, {0, 0}};
  }
}

}  // namespace

void FocusRing::draw(DrawList& list) const {
  const Button* button = focus ? focus->ringed() : nullptr;
  const RectTransform* canvas_rect = drawing_rect();
  if (!button || !canvas_rect) return;
  const RectTransform* target = button->scene_object().get_component<RectTransform>();
  if (!target) return;
  const Color band = drawn_color();
  if (band.a <= 0.0f) return;

  // World units per UI unit of the canvas the ring lies on.
  const auto own = canvas_rect->world_corners();
  // A canvas 800 units wide that spans 4 world units gives 0.005. The floor of 1 keeps an empty
  // rectangle from dividing by zero.
  const float per_unit = glm::distance(own[0], own[3]) / std::max(canvas_rect->rect().width, 1.0f);
  const auto corners = target->world_corners();
  // The ring follows the upright box around the corners, so a rotated button is ringed by its
  // bounds.
  Outline outline{Vec2{corners[0]}, Vec2{corners[0]}, 0.0f};
  for (const Vec3& corner : corners) {
    outline.min = glm::min(outline.min, Vec2{corner});
    outline.max = glm::max(outline.max, Vec2{corner});
  }
  const Vec2 size = outline.max - outline.min;
  // Beyond half the shorter side the corner centres would cross over and the outline would fold.
  outline.radius = std::min(corner_radius * per_unit, std::min(size.x, size.y) * 0.5f);
  const float z = corners[0].z;
  Color around = halo;
  // drawn_color() fades only the band, so the halo takes the groups' alpha here.
  around.a *= WidgetGroup::alpha_at(scene_object());
  // With the default sizes the halo covers 0 to 11 units and the band then 4 to 9 over it, which
  // leaves halo showing at 0 to 4 and 9 to 11. The other order would bury the band.
  add_band(list, outline, 0.0f, (gap + width + halo_width) * per_unit, z, around);
  add_band(list, outline, gap * per_unit, (gap + width) * per_unit, z, band);
}

}  // namespace shardsight::engine
