// The safe-area layout: over the screen's safe area, scaled down uniformly to its design width.
#include "engine/ui/SafeAreaFit.hpp"

#include "UiTestScene.hpp"

#include <gtest/gtest.h>

namespace shardsight::engine {
namespace {

using testing::UiTestScene;

struct Case {
  const char* what;
  Screen screen;
  float design_width;
  float scale;
  // Screen pixels, origin bottom left: the rectangle's left, bottom, right and top.
  Vec4 pixels;
};

TEST(SafeAreaFit, CoversTheSafeAreaAtTheScaleOfItsDesignWidth) {
  const Case cases[] = {
      {"wide enough", {200, 400, 160.0f}, 400.0f, 1.0f, {0, 0, 200, 400}},
      {"narrower than the design", {200, 400, 160.0f}, 500.0f, 0.8f, {0, 0, 200, 400}},
      {"a notch and a gesture bar",
       {200, 400, 160.0f, 0, 0, {.top = 20, .bottom = 10}},
       400.0f,
       1.0f,
       {0, 10, 200, 380}},
      {"rounded corners at the sides",
       {200, 400, 160.0f, 0, 0, {.left = 10, .right = 10}},
       400.0f,
       0.9f,
       {10, 0, 190, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SafeAreaFit* fit = nullptr;
    RectTransform* bar = nullptr;
    UiTestScene ui([&](SceneObject& canvas) {
      SceneObject& area = testing::add_widget(canvas, "Area", testing::stretched);
      fit = &area.add_component<SafeAreaFit>();
      fit->design_width = c.design_width;
      bar = &testing::add_rect(
          area.scene().create_object("Bar", &area),
          {.anchor_min = {0, 1}, .anchor_max = {1, 1}, .pivot = {0.5f, 0}, .size_delta = {0, 50}});
      fit->top_backings.push_back({bar, 50.0f});
    });
    screen() = c.screen;
    ui.frames(1);
    EXPECT_NEAR(fit->scale(), c.scale, 1e-4f);
    const auto corners = fit->scene_object().get_component<RectTransform>()->world_corners();
    const Vec3 low = ui.camera->world_to_screen_point(corners[0]);
    const Vec3 high = ui.camera->world_to_screen_point(corners[2]);
    EXPECT_NEAR(low.x, c.pixels.x, 0.01f);
    EXPECT_NEAR(low.y, c.pixels.y, 0.01f);
    EXPECT_NEAR(high.x, c.pixels.z, 0.01f);
    EXPECT_NEAR(high.y, c.pixels.w, 0.01f);
    // The bar rises from the safe area's top to the screen's top, then 50 units further.
    const float inset_units = static_cast<float>(c.screen.safe_area.top) * 2.0f / c.scale;
    EXPECT_NEAR(bar->size().y, 50.0f + inset_units, 0.01f);
  }
}

}  // namespace
}  // namespace shardsight::engine
