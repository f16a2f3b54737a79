// How large a label is drawn: never under 12 dp, a heading on one line where a little shrinking
// allows it, and a row of siblings at the one size that fits them all.
#include "UiTestScene.hpp"

#include "engine/ui/Text.hpp"
#include "engine/ui/TextSizeGroup.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

namespace {

const std::string kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The test scene's canvas draws a UI unit as half a pixel.
Text& label(SceneObject& parent, const char* name, Vec2 box, Vec2 at, const char* text,
            float size) {
  Text& label =
      add_widget(parent, name, {.size_delta = box, .anchored_position = at}).add_component<Text>();
  label.font_path = kBold;
  label.font_size = size;
  label.set_text(text);
  return label;
}

}  // namespace

TEST(TextFit, NothingIsDrawnUnderTwelveDp) {
  struct Case {
    float dpi;
    int least;  // 12 dp in pixels, or best fit's own floor of half the size where that is more
  };
  // The label's own size, 40 units, is 20 pixels: 12 dp up to 266 dpi.
  for (const Case c : {Case{80.0f, 10}, Case{160.0f, 12}, Case{240.0f, 18}}) {
    Text* text = nullptr;
    UiTestScene ui([&](SceneObject& canvas) {
      // Far too long for its box: best fit alone would take it down to half its 40 units.
      text = &label(canvas, "Label", {120, 40}, {0, 0}, "A rather long sentence", 40);
    });
    screen().dpi = c.dpi;
    EXPECT_EQ(text->drawn_pixel_size(), c.least)
        << c.dpi << " dpi: shrunk to the floor, no further";
  }
}

TEST(TextFit, AHeadingShrinksALittleForOneLineBeforeItWrapsEvenly) {
  Text* shrinks = nullptr;
  Text* wraps = nullptr;
  UiTestScene ui([&](SceneObject& canvas) {
    // 40 units are 20 pixels: about 150 pixels across at full size, 130 in the box.
    shrinks = &label(canvas, "Title", {260, 100}, {0, 100}, "New pictures", 40);
    wraps = &label(canvas, "Title", {500, 160}, {0, -100}, "Enjoying the game? Rate us now", 40);
  });
  for (Text* heading : {shrinks, wraps}) heading->heading = true;
  ASSERT_EQ(shrinks->drawn_lines().size(), 1u);
  EXPECT_GE(shrinks->drawn_font_size(), 30.0f) << "shrunk by more than a quarter";
  EXPECT_LT(shrinks->drawn_font_size(), 40.0f) << "drawn larger than fits one line";
  // Too long for one line at three quarters: wrapped, at full size, into lines of a like length.
  const std::vector<std::string>& lines = wraps->drawn_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(static_cast<float>(lines[0].size()), static_cast<float>(lines[1].size()), 6.0f);
  EXPECT_FLOAT_EQ(wraps->drawn_font_size(), 40.0f);
}

TEST(TextFit, SiblingsShowAtTheLargestSizeThatFitsThemAll) {
  std::vector<Text*> row;
  UiTestScene ui([&](SceneObject& canvas) {
    const char* captions[] = {"EASY", "MEDIUM", "HARD"};
    for (int i = 0; i < 3; ++i) {
      row.push_back(&label(canvas, captions[i], {110, 50}, {static_cast<float>(i - 1) * 120.0f, 0},
                           captions[i], 44));
    }
    canvas.add_component<TextSizeGroup>().members = row;
  });
  // Alone, MEDIUM shrinks while EASY and HARD keep their size.
  const float medium = row[1]->fitting_font_size();
  ASSERT_LT(medium, row[0]->fitting_font_size());
  ui.frames(1);
  for (const Text* text : row) {
    EXPECT_FLOAT_EQ(text->drawn_font_size(), row[1]->drawn_font_size()) << text->text();
  }
  EXPECT_NEAR(row[1]->drawn_font_size(), medium, 0.5f) << "not the largest that fits";
  // A hidden sibling no longer holds the others down: due at once, as a routine may hide it
  // after the row's update, and at rest once the row has its new size.
  const TextSizeGroup& group = *ui.canvas_object->get_component<TextSizeGroup>();
  EXPECT_TRUE(std::isinf(group.next_change()));
  row[1]->scene_object().set_active(false);
  EXPECT_EQ(group.next_change(), 0.0f);
  ui.frames(1);
  EXPECT_GT(row[0]->drawn_font_size(), medium);
  EXPECT_TRUE(std::isinf(group.next_change()));
}
