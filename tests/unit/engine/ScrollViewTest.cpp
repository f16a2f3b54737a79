// The scroll view: normalised position against the content's position, ends, and change events.
#include "UiTestScene.hpp"

#include "engine/scene/Event.hpp"
#include "engine/ui/ScrollView.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

namespace {

// A full-screen viewport (800 units high) with content anchored to its top.
class ScrollList : public ::testing::Test {
 protected:
  // Replaces the whole UI scene and points view and content into the new one, so pointers taken
  // from an earlier build are no longer valid. A test may call it several times with different
  // heights.
  void build(float content_height) {
    ui = std::make_unique<UiTestScene>([&](SceneObject& canvas) {
      SceneObject& viewport = add_widget(canvas, "Scroll", stretched);
      view = &viewport.add_component<ScrollView>();
      // With anchor and pivot both at the top, an anchored y of 0 shows the start of the content,
      // and a larger y moves it up by that many units.
      content = &add_rect(viewport.scene().create_object("Content", &viewport),
                          {.anchor_min = {0, 1},
                           .anchor_max = {1, 1},
                           .pivot = {0.5f, 1},
                           .size_delta = {0, content_height}});
      view->content = content;
    });
  }

  std::unique_ptr<UiTestScene> ui;
  ScrollView* view = nullptr;
  RectTransform* content = nullptr;
};

}  // namespace

TEST_F(ScrollList, NormalisedPositionFollowsTheContentBothWays) {
  build(2000);  // 1200 units hidden below the viewport
  struct Case {
    float content_y;
    float normalised;
  };
  // The normalised position runs from 1 at the top to 0 at the end, that is 1 - y / 1200: a
  // content y of 300 gives 0.75.
  const Case cases[] = {{0, 1}, {1200, 0}, {600, 0.5f}, {300, 0.75f}, {900, 0.25f}};
  for (const Case c : cases) {
    content->set_anchored_position({0, c.content_y});
    EXPECT_NEAR(view->vertical_normalized_position(), c.normalised, 1e-5f) << c.content_y;
    // Moves the content far away first, so that the check after the write cannot pass on the
    // position left from the reading half.
    content->set_anchored_position({0, 12345});
    view->set_vertical_normalized_position(c.normalised);
    EXPECT_NEAR(content->anchored_position().y, c.content_y, 1e-3f) << c.normalised;
  }
}

TEST_F(ScrollList, WrittenPositionsStopAtTheEnds) {
  build(2000);
  struct Case {
    float written;
    float content_y;
  };
  // Values outside 0 to 1 are held to the nearer end: 1.5 acts like 1 and leaves the content at 0,
  // -0.5 acts like 0 and puts it at 1200.
  for (const Case c : {Case{1.5f, 0}, Case{1, 0}, Case{0, 1200}, Case{-0.5f, 1200}}) {
    view->set_vertical_normalized_position(c.written);
    EXPECT_NEAR(content->anchored_position().y, c.content_y, 1e-3f) << c.written;
  }
}

TEST_F(ScrollList, ContentNoTallerThanTheViewportStaysAtTheTop) {
  // One height equals the viewport's and one is smaller, so nothing is hidden and there is no
  // range to scroll. The position then reads 0 although the content is at its top, where a taller
  // content reads 1.
  for (float height : {800.0f, 500.0f}) {
    build(height);
    EXPECT_EQ(view->vertical_normalized_position(), 0.0f) << height;
    view->set_vertical_normalized_position(0.5f);
    EXPECT_NEAR(content->anchored_position().y, 0.0f, 1e-3f) << height;
  }
}

TEST_F(ScrollList, TheMenusCentringFormulaCentresAnItem) {
  build(2000);
  // An item whose top edge lies 1000 units down the content, 245 high.
  auto& item = add_rect(ui->scene.create_object("item", &content->scene_object()),
                        {.anchor_min = {0.5f, 1},
                         .anchor_max = {0.5f, 1},
                         .pivot = {0.5f, 1},
                         .size_delta = {200, 245}});
  item.set_local_position({0, -1000, 0});
  const float a = content->size_delta().y;
  const float b = item.local_position().y;
  const float c = item.rect().height;
  const float d = view->viewport->rect().height;
  // With a = 2000, b = -1000, c = 245 and d = 800, v is -1522.5 and the written position 477.5 /
  // 1200, about 0.398. That puts the content at y 722.5, and the item's centre, 1122.5 units down
  // the content, lies 400 units below the viewport's top: its middle.
  const float v = b - c * 0.5f - d * 0.5f;
  view->set_vertical_normalized_position((v + a) / (a - d));
  const auto corners = item.world_corners();
  // Corners 0 and 1 are the bottom and top of the same side, so their mean is the item's middle
  // height.
  const float centre_y = (corners[0].y + corners[1].y) * 0.5f;
  EXPECT_NEAR(ui->camera->world_to_screen_point({0, centre_y, 0}).y, UiTestScene::height / 2.0f,
              1e-2f);
}

TEST_F(ScrollList, ValueChangedIsRaisedOnceInEachFrameThatMovesTheContent) {
  build(2000);
  int raised = 0;
  const Subscription listening =
      view->value_changed.subscribe(Callback::from(&raised, [&raised] { ++raised; }));
  ui->frames(2);
  EXPECT_EQ(raised, 0) << "nothing moved";
  view->set_vertical_normalized_position(0.5f);
  // A second write before the frame must not raise a second event; the change is reported once,
  // when the frame runs.
  view->set_vertical_normalized_position(0.4f);
  ui->frames(1);
  EXPECT_EQ(raised, 1);
  ui->frames(2);
  EXPECT_EQ(raised, 1) << "resting content";
  // Nobody scrolls here, but the hidden part grows from 1200 to 2200 units, so the same offset of
  // 720 now stands for about 0.67 instead of 0.4.
  content->set_size_delta({0, 3000});
  ui->frames(1);
  EXPECT_EQ(raised, 2) << "a taller content is a change too";
}
