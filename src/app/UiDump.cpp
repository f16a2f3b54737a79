// The `ui` list of the state dump.
#include "app/UiDump.hpp"

#include "engine/platform/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/MeshFilter.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FocusRing.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiImage.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace shardsight::app {
namespace {

using nlohmann::ordered_json;

// Rounds in double so that the JSON stays short: 12.34f gives 12.3, where a float 12.3 widened to
// double would print as 12.300000190734863.
double tenths(float v) {
  return std::round(static_cast<double>(v) * 10.0) / 10.0;
}

// A rectangle in window pixels, origin top left.
struct PixelRect {
  float x, y, w, h;

  // Rounding happens only here, on output; the overlap tests work on the full values.
  ordered_json json() const { return {tenths(x), tenths(y), tenths(w), tenths(h)}; }
};

// The smallest upright box round the projected points. The camera's y runs up and the result's
// runs down: on a screen 800 high, points from y 100 to 150 give y = 800 - 150 = 650 and h = 50.
// It needs at least one point, as an empty span would give a negative size.
PixelRect on_screen(const engine::Camera& camera, std::span<const engine::Vec3> world) {
  const engine::Screen& screen = engine::screen();
  // Limits start inside out so that the first point replaces all four.
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (const engine::Vec3& point : world) {
    const engine::Vec3 p = camera.world_to_screen_point(point);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    bottom = std::min(bottom, p.y);
    top = std::max(top, p.y);
  }
  return {left, static_cast<float>(screen.height) - top, right - left, top - bottom};
}

// `local` is in the widget's own coordinates and need not be its whole rectangle: a text passes
// the area of its letters. All four corners are projected, since two opposite ones would not bound
// a rotated widget.
PixelRect corners_on_screen(const engine::Camera& camera, const engine::RectTransform& rect,
                            const engine::Rect& local) {
  const engine::Mat4 to_world = rect.transform().local_to_world();
  auto world = [&to_world](float x, float y) {
    return engine::Vec3{to_world * engine::Vec4{x, y, 0.0f, 1.0f}};
  };
  const std::array<engine::Vec3, 4> corners = {
      world(local.x, local.y), world(local.x, local.y + local.height),
      world(local.x + local.width, local.y + local.height), world(local.x + local.width, local.y)};
  return on_screen(camera, corners);
}

// Touching an edge does not count: on a screen 400 wide, x = 400 is out, and so is x = -50 with w
// = 50.
bool on_the_game_area(const PixelRect& r) {
  const engine::Screen& screen = engine::screen();
  return r.x < static_cast<float>(screen.width) && r.x + r.w > 0.0f &&
         r.y < static_cast<float>(screen.height) && r.y + r.h > 0.0f;
}

// Gathers entries in the order they are met, parents before their children. It keeps a reference
// to the camera, which must outlive it.
class Collector {
 public:
  explicit Collector(const engine::Camera& camera) : camera_(camera) {}

  // The clip is passed by value, so one set here reaches this object's subtree and not its
  // siblings. An inactive object hides everything below it, which is why active_self is enough on
  // the way down.
  void visit(const engine::SceneObject& object, std::optional<PixelRect> clip) {
    if (!object.active_self()) return;
    if (const auto* view = object.get_component<engine::ScrollView>(); view && view->live()) {
      const engine::RectTransform* window =
          view->viewport ? view->viewport : object.get_component<engine::RectTransform>();
      // Set before the comparison below, because without a viewport the window is this very
      // object.
      if (window) scrolled_ = &window->scene_object();
    }
    // Clipping starts at the window, so a scroll view's parts outside its viewport stay unclipped.
    // A scroll view nested in a clipped one keeps the outer clip.
    if (&object == scrolled_ && clip == std::nullopt) {
      const auto* window = object.get_component<engine::RectTransform>();
      clip = corners_on_screen(camera_, *window, window->rect());
    }
    add_mesh(object, clip);
    object.for_each_component<engine::Graphic>(
        [&](const engine::Graphic& graphic) { add_graphic(object, graphic, clip); });
    for (std::size_t i = 0; i < object.child_count(); ++i) visit(object.child(i), clip);
  }

  // The level's picture on the game screen, all its pieces as one image.
  void add_picture(const engine::SceneObject& object) {
    std::vector<engine::Vec3> world;
    collect_pieces(object, world);
    // No live mesh in the active pieces means no entry.
    if (world.empty()) return;
    const PixelRect box = on_screen(camera_, world);
    add({{"kind", "image"}, {"name", object.name()}, {"rect", box.json()}}, box, std::nullopt);
  }

  // Moves the list out, so it is called once, after the last visit.
  ordered_json take() { return std::move(entries_); }

 private:
  // Every entry passes through here. `rect` is the unrounded box of the entry, used only to decide
  // whether it is kept.
  void add(ordered_json entry, const PixelRect& rect, const std::optional<PixelRect>& clip) {
    if (!on_the_game_area(rect)) return;
    if (clip) {
      // A partly covered entry keeps its full rectangle and gets the clip beside it: with a clip
      // from y 100 to 500, a row from 480 to 540 is kept and one starting at 500 is dropped.
      const bool seen = rect.x < clip->x + clip->w && rect.x + rect.w > clip->x &&
                        rect.y < clip->y + clip->h && rect.y + rect.h > clip->y;
      if (!seen) return;
      entry["clip"] = clip->json();
    }
    entries_.push_back(std::move(entry));
  }

  void add_graphic(const engine::SceneObject& object, const engine::Graphic& graphic,
                   const std::optional<PixelRect>& clip) {
    const engine::RectTransform* rect = graphic.rect_transform();
    // Fully transparent graphics are left out, as they show nothing.
    if (!graphic.live() || !rect || graphic.drawn_color().a <= 0.0f) return;
    // It draws round another widget, not in its own rectangle: the dump's `focus` says where.
    if (dynamic_cast<const engine::FocusRing*>(&graphic)) return;
    const PixelRect box = corners_on_screen(camera_, *rect, rect->rect());
    if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
      const engine::Rect area = text->rendered_area();
      if (area.width <= 0.0f) return;
      // The letters' extent is measured apart from the widget's box, so a reader can tell when a
      // text overflows it.
      const PixelRect extent = corners_on_screen(camera_, *rect, area);
      ordered_json entry{{"kind", "text"},
                         {"name", object.name()},
                         {"rect", box.json()},
                         {"text", text->text()},
                         {"textSize", {tenths(extent.w), tenths(extent.h)}},
                         {"fontSize", text->drawn_pixel_size()}};
      // Written only when the text is drawn on several lines.
      if (const auto& lines = text->drawn_lines(); lines.size() > 1) entry["lines"] = lines;
      add(std::move(entry), box, clip);
      return;
    }
    // A graphic counts as a button only if a live Button sits on the same object; with the button
    // not live it is listed as an image.
    const auto* button = object.get_component<engine::Button>();
    const bool control = button && button->live();
    add({{"kind", control ? "button" : "image"}, {"name", object.name()}, {"rect", box.json()}},
        box, clip);
  }

  // A picture drawn with the UI (a level button's): the extent of its mesh.
  void add_mesh(const engine::SceneObject& object, const std::optional<PixelRect>& clip) {
    std::vector<engine::Vec3> world;
    // This object's mesh only: visit() reaches the children itself.
    mesh_corners(object, world);
    if (world.empty()) return;
    const PixelRect box = on_screen(camera_, world);
    add({{"kind", "image"}, {"name", object.name()}, {"rect", box.json()}}, box, clip);
  }

  // Appends to `world` without clearing it, so collect_pieces() can gather many meshes in one
  // list. Every vertex goes in, and an object without a live renderer or a mesh adds nothing.
  static void mesh_corners(const engine::SceneObject& object, std::vector<engine::Vec3>& world) {
    const auto* renderer = object.get_component<engine::MeshRenderer>();
    const auto* filter = object.get_component<engine::MeshFilter>();
    if (!renderer || !renderer->live() || !filter || !filter->mesh()) return;
    const engine::Mat4 to_world = object.transform().local_to_world();
    for (const engine::Vec3& p : filter->mesh()->positions) {
      world.push_back(engine::Vec3{to_world * engine::Vec4{p, 1.0f}});
    }
  }

  // An inactive piece is left out together with all below it.
  static void collect_pieces(const engine::SceneObject& object, std::vector<engine::Vec3>& world) {
    if (!object.active_self()) return;
    mesh_corners(object, world);
    for (std::size_t i = 0; i < object.child_count(); ++i) collect_pieces(object.child(i), world);
  }

  const engine::Camera& camera_;
  // The window of the live scroll view met last in the walk.
  const engine::SceneObject* scrolled_ = nullptr;
  ordered_json entries_ = ordered_json::array();
};

}  // namespace

// Not filtered by visibility: a widget off the screen still gets its rectangle.
ordered_json screen_rect_json(const engine::RectTransform& rect) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  return corners_on_screen(*camera, rect, rect.rect()).json();
}

// The picture, if given, comes first in the list. Without a main camera nothing can be projected,
// and the result is an empty array, not null.
ordered_json ui_dump_json(const engine::SceneObject& canvas, const engine::SceneObject* picture) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return ordered_json::array();
  Collector collector(*camera);
  if (picture) collector.add_picture(*picture);
  collector.visit(canvas, std::nullopt);
  return collector.take();
}

}  // namespace shardsight::app
