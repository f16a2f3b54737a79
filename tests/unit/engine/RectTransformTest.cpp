// UI rectangles: anchors, pivots, sizes, local positions and world corners.
#include "UiTestScene.hpp"

#include <gtest/gtest.h>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

namespace {

// Positions go through float scaling and transforms, so they are compared with a small tolerance,
// while sizes are compared exactly.
void expect_near(Vec3 got, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, expected.z, 1e-3f) << what;
}

// World point of a canvas point: the canvas is 0.0125 world units per UI unit, 9 units in front
// of the origin (one unit in front of the camera at z = -10).
Vec3 world_of(float u, float v) {
  // The canvas's top-right corner (200, 400) becomes (2.5, 5, -9), which is half of a view 5 wide
  // and 10 high.
  return {u * 0.0125f, v * 0.0125f, -9.0f};
}

}  // namespace

TEST(RectTransform, CanvasRectangleSpansTheScreen) {
  UiTestScene ui;
  RectTransform& root = ui.canvas->rect_transform();
  // The screen is 200 by 400 pixels, so one pixel is two UI units.
  EXPECT_EQ(root.size(), Vec2(400, 800));
  const auto corners = root.world_corners();
  // Corners run from the bottom-left to the top-left, top-right and bottom-right; the other tests
  // index them in this order.
  const Vec2 expected_pixels[4] = {{0, 0}, {0, 400}, {200, 400}, {200, 0}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = ui.camera->world_to_screen_point(corners[i]);
    EXPECT_NEAR(p.x, expected_pixels[i].x, 1e-3f) << "corner " << i;
    EXPECT_NEAR(p.y, expected_pixels[i].y, 1e-3f) << "corner " << i;
  }
}

TEST(RectTransform, AnchorsPivotAndSizePlaceTheRectangle) {
  struct Case {
    const char* what;
    RectDesc desc;
    Vec2 size;
    Vec2 local;        // pivot relative to the canvas's centre
    Vec2 bottom_left;  // canvas units
  };
  // The size is the anchors' span of the parent plus size_delta: stretched gives 400 - 20 = 380 by
  // 800 - 40 = 760. The pivot sits at the anchor plus anchored_position: the top-left case gives
  // (-200 + 10, 400 - 20) = (-190, 380). The rectangle then extends from its pivot, so with the
  // pivot at the top its bottom is 380 - 50 = 330.
  const Case cases[] = {
      {"centred", {.size_delta = {100, 50}}, {100, 50}, {0, 0}, {-50, -25}},
      {"top-left corner",
       {.anchor_min = {0, 1},
        .anchor_max = {0, 1},
        .pivot = {0, 1},
        .size_delta = {100, 50},
        .anchored_position = {10, -20}},
       {100, 50},
       {-190, 380},
       {-190, 330}},
      {"stretched with a margin",
       {.anchor_min = {0, 0}, .anchor_max = {1, 1}, .size_delta = {-20, -40}},
       {380, 760},
       {0, 0},
       {-190, -380}},
      {"top band, pivot on its top edge",
       {.anchor_min = {0, 1}, .anchor_max = {1, 1}, .pivot = {0.5f, 1}, .size_delta = {0, 120}},
       {400, 120},
       {0, 400},
       {-200, 280}},
      {"bottom-right corner",
       {.anchor_min = {1, 0},
        .anchor_max = {1, 0},
        .pivot = {1, 0},
        .size_delta = {80, 80},
        .anchored_position = {-5, 5}},
       {80, 80},
       {195, -395},
       {115, -395}},
  };
  for (const Case& c : cases) {
    // Each case gets its own scene, and the pointer is good only as long as that scene lives.
    RectTransform* rect = nullptr;
    UiTestScene ui([&](SceneObject& canvas) {
      rect = add_widget(canvas, "w", c.desc).get_component<RectTransform>();
    });
    EXPECT_EQ(rect->size(), c.size) << c.what;
    // The canvas's pivot is its centre, so local positions directly under it are canvas units from
    // the centre.
    expect_near(rect->local_position(), Vec3{c.local, 0}, c.what);
    EXPECT_EQ(rect->anchored_position(), c.desc.anchored_position) << c.what;
    const auto corners = rect->world_corners();
    const Vec2 bl = c.bottom_left;
    // The other three corners follow from the bottom-left and the size, so the table holds just
    // the one.
    expect_near(corners[0], world_of(bl.x, bl.y), std::string{c.what} + " bottom-left");
    expect_near(corners[1], world_of(bl.x, bl.y + c.size.y), std::string{c.what} + " top-left");
    expect_near(corners[2], world_of(bl.x + c.size.x, bl.y + c.size.y),
                std::string{c.what} + " top-right");
    expect_near(corners[3], world_of(bl.x + c.size.x, bl.y), std::string{c.what} + " bottom-right");
  }
}

TEST(RectTransform, ChildrenFollowTheirAnchorsWhenTheParentChanges) {
  RectTransform* panel = nullptr;
  RectTransform* stretched_child = nullptr;
  RectTransform* corner_child = nullptr;
  UiTestScene ui([&](SceneObject& canvas) {
    // Anchored by default to the canvas's centre, so the panel reaches 100 units to each side and
    // 50 up and down.
    SceneObject& p = add_widget(canvas, "panel", {.size_delta = {200, 100}});
    panel = p.get_component<RectTransform>();
    stretched_child =
        add_widget(p, "fill",
                   {.anchor_min = {0, 0}, .anchor_max = {1, 1}, .size_delta = {-10, -10}})
            .get_component<RectTransform>();
    corner_child = add_widget(p, "corner",
                              {.anchor_min = {1, 1},
                               .anchor_max = {1, 1},
                               .pivot = {1, 1},
                               .size_delta = {20, 20},
                               .anchored_position = {-5, -5}})
                       .get_component<RectTransform>();
  });
  EXPECT_EQ(stretched_child->size(), Vec2(190, 90));
  // The panel's corner (100, 50) less the offset of 5 each way.
  expect_near(corner_child->local_position(), {95, 45, 0}, "corner before");

  panel->set_size_delta({300, 200});
  EXPECT_EQ(stretched_child->size(), Vec2(290, 190));
  // Half of 300 by 200 puts the panel's corner at (150, 100), and the same offset of 5 leads to
  // (145, 95). The child's local position is worked out anew while its anchored position stays.
  expect_near(corner_child->local_position(), {145, 95, 0}, "corner after growing");
  EXPECT_EQ(corner_child->anchored_position(), Vec2(-5, -5));

  // The panel keeps its pivot's place, so it now hangs below the canvas's centre; the child
  // stays on its anchor at the panel's top-right corner.
  panel->set_pivot({0.5f, 1});
  // Local positions count from the parent's pivot. That is now on the panel's top edge, so the
  // corner is at height 0 and the child 5 below it; x is unchanged.
  expect_near(corner_child->local_position(), {145, -5, 0}, "corner after the pivot moved");
  // The panel's pivot still lies at the canvas's centre, so local and canvas units agree. Corner
  // 2, the top-right, is the child's own pivot.
  expect_near(corner_child->world_corners()[2], world_of(145, -5), "corner on the screen");
}

TEST(RectTransform, LocalPositionAndAnchoredPositionAreTwoViewsOfOnePlace) {
  RectTransform* content = nullptr;
  RectTransform* item = nullptr;
  UiTestScene ui([&](SceneObject& canvas) {
    // A list's content anchored to the top, and an item with its pivot on its top edge.
    SceneObject& c = add_widget(
        canvas, "content",
        {.anchor_min = {0, 1}, .anchor_max = {1, 1}, .pivot = {0.5f, 1}, .size_delta = {0, 2000}});
    content = c.get_component<RectTransform>();
    item = add_widget(c, "item",
                      {.anchor_min = {0.5f, 1},
                       .anchor_max = {0.5f, 1},
                       .pivot = {0.5f, 1},
                       .size_delta = {200, 245}})
               .get_component<RectTransform>();
  });
  // The item's anchor and the content's pivot are the same point, the middle of the content's top
  // edge, so local and anchored positions are equal here.
  item->set_local_position({107, -495, 0});
  EXPECT_EQ(item->anchored_position(), Vec2(107, -495));
  // The item is 200 wide with its pivot in the middle, so its left edge is at 107 - 100 = 7; the
  // content's top is the canvas's top at 400.
  expect_near(item->world_corners()[1], world_of(7, 400 - 495), "top-left");

  // A write to the Transform itself is taken over as the new place.
  item->transform().set_local_position({-107, -250, 0});
  EXPECT_EQ(item->anchored_position(), Vec2(-107, -250));
  // The content grows downwards from its pivot on the top edge, so an item anchored to that edge
  // must not move.
  content->set_size_delta({0, 3000});
  expect_near(item->local_position(), {-107, -250, 0}, "kept across the content's growth");

  // Scrolling moves the content, and the item with it.
  content->set_anchored_position({0, 300});
  // The top comes to 450, above the canvas's edge at 400: world corners are not cut off at the
  // screen.
  expect_near(item->world_corners()[1], world_of(-207, 400 + 300 - 250), "scrolled top-left");
}

TEST(RectTransform, ScreenPointsMapIntoTheRectangle) {
  RectTransform* rect = nullptr;
  UiTestScene ui([&](SceneObject& canvas) {
    // Covers x from 0 to 100 and y from 70 to 130 in canvas units.
    rect = add_widget(canvas, "w", {.size_delta = {100, 60}, .anchored_position = {50, 100}})
               .get_component<RectTransform>();
  });
  struct Case {
    Vec2 ui;
    bool inside;
  };
  // The second and third points lie one unit inside opposite corners, and the last two one unit
  // outside an edge, so a small shift of the rectangle fails a case.
  for (const Case c : {Case{{50, 100}, true}, Case{{1, 71}, true}, Case{{99, 129}, true},
                       Case{{-1, 100}, false}, Case{{50, 131}, false}}) {
    const Vec2 pixel = UiTestScene::pixel_of(c.ui);
    EXPECT_EQ(rect->contains_screen_point(pixel, *ui.camera), c.inside) << c.ui.x << "," << c.ui.y;
    // A point outside the rectangle still has a local position, counted from the pivot: (-1, 100)
    // gives (-51, 0).
    const auto local = rect->screen_to_local(pixel, *ui.camera);
    ASSERT_TRUE(local);
    EXPECT_NEAR(local->x, c.ui.x - 50, 1e-3f);
    EXPECT_NEAR(local->y, c.ui.y - 100, 1e-3f);
  }
}
