// The picture area: as large as it can be while the scattered cloud clears what shows during play
// and the flat picture clears the result, with the star row above and the result below on the
// phone and in columns beside the picture in landscape.
#include "game/core/PictureArea.hpp"

#include "../engine/UiTestScene.hpp"
#include "engine/ui/SafeAreaFit.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace shardsight::game {
namespace {

using engine::Rect;
using engine::RectPlace;
using engine::RectTransform;
using engine::Screen;
using engine::testing::add_widget;
using engine::testing::UiTestScene;
using Arrangement = PictureArea::Arrangement;

// The extent of a rectangle in the layout's units.
Rect InLayout(const RectTransform& rect, const engine::Transform& layout) {
  const auto corners = rect.world_corners();
  const engine::Vec3 low = layout.inverse_transform_point(corners[0]);
  const engine::Vec3 high = layout.inverse_transform_point(corners[2]);
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

TEST(PictureArea, TheCloudClearsThePlayPartsAndTheFlatPictureTheResult) {
  struct Case {
    Screen shape;  // at 80 dpi a dp is half a pixel: 225 by 400 is the upright phone
    Arrangement arrangement;
  };
  const Case cases[] = {
      {{225, 400, 80.0f}, Arrangement::Above},  {{200, 450, 80.0f}, Arrangement::Above},
      {{180, 420, 80.0f}, Arrangement::Above},  {{300, 400, 80.0f}, Arrangement::Above},
      {{450, 600, 80.0f}, Arrangement::Above},  {{442, 552, 80.0f}, Arrangement::Above},
      {{400, 240, 80.0f}, Arrangement::Beside}, {{640, 400, 80.0f}, Arrangement::Beside},
      {{960, 540, 80.0f}, Arrangement::Beside},
  };
  const RectPlace left_column{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {200, 120}, {116, 0}};
  const RectPlace right_column{{1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {200, 110}, {-116, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height));
    engine::screen() = c.shape;
    PictureArea* area = nullptr;
    RectTransform* row = nullptr;
    RectTransform* caption = nullptr;
    UiTestScene ui([&](engine::SceneObject& canvas) {
      engine::SceneObject& layout = add_widget(canvas, "Layout", engine::testing::stretched);
      layout.add_component<engine::SafeAreaFit>();
      row = add_widget(layout, "Stars", {}).get_component<RectTransform>();
      caption = add_widget(layout, "Caption", {}).get_component<RectTransform>();
      engine::SceneObject& bounds = add_widget(canvas, "ImageBounds", engine::testing::stretched);
      area = &bounds.add_component<PictureArea>();
      area->safeArea = layout.get_component<RectTransform>();
      area->parts = {{row, RectPlace::at({0.5f, 1}, {220, 120}, {0, -20}), left_column, false},
                     {caption, RectPlace::at({0.5f, 0}, {420, 70}, {0, 172}), right_column, true}};
    });
    engine::screen() = c.shape;
    ui.frames(2);
    EXPECT_EQ(area->Current(), c.arrangement);
    // In layout units, where the shards lie 112.5 deep on the phone and deeper by the zoom.
    const engine::Transform& layout = area->safeArea->transform();
    const Rect box = InLayout(*area->scene_object().get_component<RectTransform>(), layout);
    const Rect safe = area->safeArea->rect();
    const Rect stars = InLayout(*row, layout), result = InLayout(*caption, layout);
    const float half_w = box.width / 2, half_h = box.height / 2;
    const float depth = 1.5f / PictureArea::kPhoneWorldPerUnit * area->Zoom();
    const float radius = std::sqrt(half_w * half_w + half_h * half_h + depth * depth);
    const engine::Vec2 centre = box.center();
    EXPECT_GE(centre.y - radius, safe.y - 1e-2f) << "the cloud leaves the screen";
    if (c.arrangement == Arrangement::Above) {
      EXPECT_LE(centre.y + radius, stars.y + 1e-2f) << "the cloud reaches the star row";
      EXPECT_GE(box.y, result.max().y - 1e-2f) << "the flat picture covers the caption";
    } else {
      EXPECT_LE(centre.y + radius, safe.max().y + 1e-2f) << "the cloud leaves the screen";
      EXPECT_GE(centre.x - radius, stars.max().x - 1e-2f) << "the cloud reaches the star row";
      EXPECT_LE(centre.x + radius, result.x + 1e-2f) << "the cloud reaches the caption";
    }
    EXPECT_GT(std::min(half_w, half_h), 0.2f * std::min(safe.width, safe.height) / 2)
        << "the picture is needlessly small";
  }
}

}  // namespace
}  // namespace shardsight::game
