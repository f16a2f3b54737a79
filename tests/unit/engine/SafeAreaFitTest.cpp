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
  float scale;
  // Screen pixels, origin bottom left: the rectangle's left, bottom, right and top.
  Vec4 pixels;
};

// At 80 dpi a dp is half a pixel, so a 225 by 400 screen is the upright 9:16 phone, 450 by 800 dp.
TEST(SafeAreaFit, CoversTheSafeAreaInUnitsOfThePhoneAtMostOneDpAndAtLeastTheNarrowestPhones) {
  const Case cases[] = {
      {"the upright phone", {225, 400, 80.0f}, 1.0f, {0, 0, 225, 400}},
      {"narrower than the phone", {180, 400, 80.0f}, 0.8f, {0, 0, 180, 400}},
      {"a notch and a gesture bar",
       {225, 400, 80.0f, {.top = 20, .bottom = 10}},
       1.0f,
       {0, 10, 225, 380}},
      {"rounded corners at the sides",
       {225, 400, 80.0f, {.left = 10, .right = 10}},
       205.0f / 225.0f,
       {10, 0, 215, 400}},
      // Twice the phone across: a dp per unit, 900 by 1200 units.
      {"a tablet", {450, 600, 80.0f}, 0.5f * 800.0f / 600.0f, {0, 0, 450, 600}},
      // Too short for 800 units at the narrowest phone's unit: fewer units down.
      {"a short landscape window",
       {800, 240, 80.0f},
       SafeAreaFit::min_dp * 0.5f * 800.0f / 240.0f,
       {0, 0, 800, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SafeAreaFit* fit = nullptr;
    RectTransform* bar = nullptr;
    UiTestScene ui([&](SceneObject& canvas) {
      SceneObject& area = testing::add_widget(canvas, "Area", testing::stretched);
      fit = &area.add_component<SafeAreaFit>();
      bar = &testing::add_rect(
          area.scene().create_object("Bar", &area),
          {.anchor_min = {0, 1}, .anchor_max = {1, 1}, .pivot = {0.5f, 0}, .size_delta = {0, 50}});
      fit->top_backings.push_back({bar, 50.0f});
    });
    screen() = c.screen;
    ui.frames(1);
    const float canvas_per_pixel = 800.0f / static_cast<float>(c.screen.height);
    EXPECT_NEAR(fit->scale(), c.scale, 1e-4f);
    EXPECT_NEAR(SafeAreaFit::pixels_per_unit(c.screen), c.scale / canvas_per_pixel, 1e-5f);
    const auto corners = fit->scene_object().get_component<RectTransform>()->world_corners();
    const Vec3 low = ui.camera->world_to_screen_point(corners[0]);
    const Vec3 high = ui.camera->world_to_screen_point(corners[2]);
    EXPECT_NEAR(low.x, c.pixels.x, 0.01f);
    EXPECT_NEAR(low.y, c.pixels.y, 0.01f);
    EXPECT_NEAR(high.x, c.pixels.z, 0.01f);
    EXPECT_NEAR(high.y, c.pixels.w, 0.01f);
    // The bar rises from the safe area's top to the screen's top, then 50 units further.
    const float inset_units =
        static_cast<float>(c.screen.safe_area.top) * canvas_per_pixel / c.scale;
    EXPECT_NEAR(bar->size().y, 50.0f + inset_units, 0.01f);
  }
}

}  // namespace
}  // namespace shardsight::engine
