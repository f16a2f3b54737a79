// A rectangle laid out the first of its ways that fits its parent, with the places of what it
// holds in that way.
#include "UiTestScene.hpp"

#include "engine/ui/FittingLayout.hpp"

#include <gtest/gtest.h>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

TEST(FittingLayout, TakesTheFirstWayThatFitsAndPlacesItsContents) {
  FittingLayout* layout = nullptr;
  RectTransform* room = nullptr;
  RectTransform* button = nullptr;
  UiTestScene ui([&](SceneObject& canvas) {
    room = add_widget(canvas, "Room", {.size_delta = {400, 700}}).get_component<RectTransform>();
    SceneObject& box = add_widget(room->scene_object(), "Box", {});
    button = add_widget(box, "Button", {}).get_component<RectTransform>();
    layout = &box.add_component<FittingLayout>();
    layout->ways = {{RectPlace::at({0.5f, 0.5f}, {360, 600}),
                     {{button, RectPlace::at({0.5f, 0}, {100, 60}, {0, 20})}}},
                    {RectPlace::at({0.5f, 0.5f}, {600, 360}),
                     {{button, RectPlace::at({1, 0.5f}, {100, 60}, {-20, 0})}}}};
  });
  struct Case {
    Vec2 room;
    int way;
    Vec2 button_centre;  // in the box's units, from its middle
  };
  const Case cases[] = {
      {{400, 700}, 0, {0, -300 + 20 + 30}},  // tall, with its margins
      {{700, 400}, 1, {300 - 20 - 50, 0}},   // only wide fits
      {{380, 620}, 1, {300 - 20 - 50, 0}},   // tall leaves no margin: the last way
      {{392, 632}, 0, {0, -300 + 20 + 30}},  // tall again, just
  };
  for (const Case& c : cases) {
    room->set_size_delta(c.room);
    ui.frames(1);
    EXPECT_EQ(layout->chosen(), c.way) << c.room.x << "x" << c.room.y;
    const Vec2 size = layout->ways[c.way].place.size;
    EXPECT_EQ(layout->scene_object().get_component<RectTransform>()->size(), size);
    const Vec3 at = button->local_position() +
                    Vec3{(0.5f - button->pivot().x) * 100, (0.5f - button->pivot().y) * 60, 0};
    EXPECT_NEAR(at.x, c.button_centre.x, 1e-3f) << c.room.x << "x" << c.room.y;
    EXPECT_NEAR(at.y, c.button_centre.y, 1e-3f) << c.room.x << "x" << c.room.y;
  }

  // The room changed while the box was hidden: shown, it stands its new way before any frame,
  // where the focus looks for its buttons.
  layout->scene_object().set_active(false);
  room->set_size_delta({700, 400});
  ui.frames(1);
  layout->scene_object().set_active(true);
  EXPECT_EQ(layout->chosen(), 1);
}
