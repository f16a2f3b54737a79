// The picture area: as large as it can be while the scattered cloud clears the controls above it
// and the flat picture clears the caption below it.
#include "game/core/PictureArea.hpp"

#include "../engine/UiTestScene.hpp"
#include "engine/ui/SafeAreaFit.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace shardsight::game {
namespace {

using engine::RectTransform;
using engine::Screen;
using engine::testing::add_widget;
using engine::testing::UiTestScene;

TEST(PictureArea, TheCloudClearsTheControlsAndTheFlatPictureTheCaption) {
  // At 80 dpi a dp is half a pixel: 225 by 400 is the upright phone, 450 by 600 a tablet.
  for (const Screen shape :
       {Screen{225, 400, 80.0f}, Screen{200, 450, 80.0f}, Screen{300, 400, 80.0f},
        Screen{180, 420, 80.0f}, Screen{450, 600, 80.0f}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    engine::screen() = shape;
    PictureArea* area = nullptr;
    RectTransform* controls = nullptr;
    RectTransform* caption = nullptr;
    UiTestScene ui([&](engine::SceneObject& canvas) {
      engine::SceneObject& layout = add_widget(canvas, "Layout", engine::testing::stretched);
      layout.add_component<engine::SafeAreaFit>();
      controls = add_widget(layout, "Controls",
                            {.anchor_min = {0.5f, 1},
                             .anchor_max = {0.5f, 1},
                             .pivot = {0.5f, 1},
                             .size_delta = {220, 120},
                             .anchored_position = {0, -20}})
                     .get_component<RectTransform>();
      caption = add_widget(layout, "Caption",
                           {.anchor_min = {0.5f, 0},
                            .anchor_max = {0.5f, 0},
                            .pivot = {0.5f, 0},
                            .size_delta = {420, 70},
                            .anchored_position = {0, 172}})
                    .get_component<RectTransform>();
      engine::SceneObject& bounds = add_widget(canvas, "ImageBounds", engine::testing::stretched);
      area = &bounds.add_component<PictureArea>();
      area->safeArea = layout.get_component<RectTransform>();
      area->controlsAbove = {controls};
      area->captionsBelow = {caption};
    });
    engine::screen() = shape;
    ui.frames(2);
    // In layout units, where the shards lie 112.5 deep on the phone and deeper by the zoom.
    const engine::Transform& layout = area->safeArea->transform();
    auto local = [&layout](engine::Vec3 world) { return layout.inverse_transform_point(world); };
    const auto box = area->scene_object().get_component<RectTransform>()->world_corners();
    const engine::Vec3 low = local(box[0]), high = local(box[2]);
    const float half_w = (high.x - low.x) / 2, half_h = (high.y - low.y) / 2;
    const float centre = (low.y + high.y) / 2;
    const float depth = 1.5f / PictureArea::kPhoneWorldPerUnit * area->Zoom();
    const float radius = std::sqrt(half_w * half_w + half_h * half_h + depth * depth);
    const float controls_bottom = local(controls->world_corners()[0]).y;
    const float caption_top = local(caption->world_corners()[1]).y;
    const float screen_bottom = area->safeArea->rect().min().y;
    EXPECT_LE(centre + radius, controls_bottom + 1e-2f) << "the cloud reaches the controls";
    EXPECT_GE(centre - radius, screen_bottom - 1e-2f) << "the cloud leaves the screen";
    EXPECT_GE(centre - half_h, caption_top - 1e-2f) << "the flat picture covers the caption";
    EXPECT_GT(half_w, 0.25f * area->safeArea->rect().width / 2)
        << "the picture is needlessly small";
  }
}

}  // namespace
}  // namespace shardsight::game
