// A sample canvas rendered offscreen: images, a sprite, a Cyrillic label, a button, a faded group,
// the focus ring.
#include "UiTestScene.hpp"

#include "engine/platform/Input.hpp"
#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/SceneRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/gles/GlesRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/FocusRing.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiFocus.hpp"
#include "engine/ui/UiImage.hpp"
#include "engine/ui/WidgetGroup.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace shardsight::engine;
using namespace shardsight::engine::testing;

namespace {

// Pixel (x, y) counted from the bottom-left, as game code counts.
Color pixel(const Image& image, Vec2 at) {
  // Image rows run from the top, so the height turns y around: in an image 400 high, y = 0 reads
  // row 399.
  return image.at(static_cast<int>(at.x), image.height - 1 - static_cast<int>(at.y));
}

void expect_color(Color got, Color expected, const char* what) {
  // Compares red, green and blue but not alpha. The tolerance of 0.02 is about five steps of an
  // 8-bit channel.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 0.02f) << what << " channel " << i;
}

// Top-left red, top-right green, bottom-left blue, bottom-right white; two texels each way, so
// that filtering near a quadrant's centre blends nothing in.
std::shared_ptr<Texture> quadrants() {
  // Indexed by row and then column, top row first. Dividing by 2 maps texels 0 and 1 to the first
  // entry and 2 and 3 to the second.
  const Color colors[2][2] = {{{1, 0, 0, 1}, {0, 1, 0, 1}}, {{0, 0, 1, 1}, {1, 1, 1, 1}}};
  Image image(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) image.set(x, y, colors[y / 2][x / 2]);
  }
  return std::make_shared<Texture>(std::move(image), "quadrants");
}

// Centre and size are in canvas units. The object is returned so that a caller can add more
// components to it.
SceneObject& image_at(SceneObject& parent, const char* name, Vec2 centre, Vec2 size, Color color) {
  SceneObject& object = add_widget(parent, name, {.size_delta = size, .anchored_position = centre});
  object.add_component<UiImage>().color = color;
  return object;
}

class SampleCanvas : public ::testing::Test {
 protected:
  // The window and renderer are shared by all tests of the suite, while the scene is built anew
  // for each one.
  static void SetUpTestSuite() {
    screen() = Screen{UiTestScene::width, UiTestScene::height, 160.0f};
    window_ = std::make_unique<SdlWindow>(
        WindowDesc{.width = UiTestScene::width, .height = UiTestScene::height, .headless = true});
    // The renderer is given no window, so it has to come after it: OpenGL ES calls need a current
    // context.
    renderer_ = std::make_unique<GlesRenderer>();
  }
  static void TearDownTestSuite() {
    // Reverse order of creation, so the renderer releases its resources while the window still
    // exists.
    renderer_.reset();
    window_.reset();
  }

  void SetUp() override {
    ui = std::make_unique<UiTestScene>([&](SceneObject& canvas) {
      image_at(canvas, "Panel", {-100, 200}, {120, 120}, {0.9f, 0.1f, 0.1f, 1});
      image_at(canvas, "Sprite", {100, 200}, {120, 120}, {1, 1, 1, 1})
          .get_component<UiImage>()
          ->sprite = quadrants();
      SceneObject& label = add_widget(canvas, "Label", {.size_delta = {360, 100}});
      text = &label.add_component<Text>();
      text->set_text("Привет");
      text->font_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
      text->font_size = 60;
      text->color = {1, 1, 0, 1};
      button =
          &image_at(canvas, "Play", {0, -250}, {200, 100}, {0, 1, 0, 1}).add_component<Button>();
      SceneObject& faded = image_at(canvas, "Faded", {0, -350}, {200, 60}, {1, 1, 1, 1});
      faded.add_component<WidgetGroup>().alpha = 0.5f;
      focus = &canvas.scene().create_object("Focus").add_component<UiFocus>();
      ring = &add_widget(canvas, "Ring", stretched).add_component<FocusRing>();
      ring->focus = focus;
    });
  }

  Image render() {
    // The frame has to be asked for before it is drawn; read_frame then returns the one rendered
    // in between.
    renderer_->keep_next_frame();
    SceneRenderer{}.render(ui->scene, *renderer_);
    return *renderer_->read_frame();
  }

  std::unique_ptr<UiTestScene> ui;
  Text* text = nullptr;
  Button* button = nullptr;
  UiFocus* focus = nullptr;
  FocusRing* ring = nullptr;
  static inline std::unique_ptr<SdlWindow> window_;
  static inline std::unique_ptr<GlesRenderer> renderer_;
};

Vec2 at(Vec2 ui) {
  return UiTestScene::pixel_of(ui);
}

}  // namespace

TEST_F(SampleCanvas, ImagesFillTheirRectanglesWithTheirColours) {
  const Image frame = render();
  expect_color(pixel(frame, at({-100, 200})), {0.9f, 0.1f, 0.1f, 1}, "panel centre");
  // The panel is 120 units wide, so its edges lie 60 from the centre. At half a pixel a unit, 56
  // is two pixels inside and the 66 used below is three pixels outside.
  expect_color(pixel(frame, at({-100 + 56, 200 + 56})), {0.9f, 0.1f, 0.1f, 1}, "inside its corner");
  expect_color(pixel(frame, at({-100 + 66, 200})), {0, 0, 0, 1}, "right of the panel");
  expect_color(pixel(frame, at({-100, 200 - 66})), {0, 0, 0, 1}, "below the panel");
}

TEST_F(SampleCanvas, SpritesKeepTheirOrientation) {
  const Image frame = render();
  // An offset of 30 units is the middle of a quadrant, as each is 60 units wide.
  expect_color(pixel(frame, at({100 - 30, 200 + 30})), {1, 0, 0, 1}, "top-left");
  expect_color(pixel(frame, at({100 + 30, 200 + 30})), {0, 1, 0, 1}, "top-right");
  expect_color(pixel(frame, at({100 - 30, 200 - 30})), {0, 0, 1, 1}, "bottom-left");
  expect_color(pixel(frame, at({100 + 30, 200 - 30})), {1, 1, 1, 1}, "bottom-right");
}

// A 16 by 16 sprite with a red rim four texels wide around white: sliced at a quarter, its rim
// keeps the width it is drawn at however the image stretches.
TEST_F(SampleCanvas, ASlicedImageKeepsItsEdgesAsItStretches) {
  Image rimmed(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool rim = x < 4 || y < 4 || x > 11 || y > 11;
      rimmed.set(x, y, rim ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1});
    }
  }
  UiImage& wide = *image_at(*ui->canvas_object, "Wide", {0, 200}, {300, 100}, {1, 1, 1, 1})
                       .get_component<UiImage>();
  wide.sprite = std::make_shared<Texture>(std::move(rimmed), "rimmed");
  wide.slice = {0.25f, 0.25f};
  wide.slice_units = 40;  // the rim, at every side
  // The image runs from -150 to 150 across and 150 to 250 up, in UI units.
  const Image frame = render();
  expect_color(pixel(frame, at({-150 + 8, 200})), {1, 0, 0, 1}, "left rim");
  expect_color(pixel(frame, at({150 - 8, 200})), {1, 0, 0, 1}, "right rim");
  expect_color(pixel(frame, at({0, 250 - 8})), {1, 0, 0, 1}, "top rim");
  // Stretched whole, the rim would be 75 units wide at the sides.
  expect_color(pixel(frame, at({-150 + 60, 200})), {1, 1, 1, 1}, "inside the left rim");
  expect_color(pixel(frame, at({150 - 60, 200})), {1, 1, 1, 1}, "inside the right rim");
}

TEST_F(SampleCanvas, TheCyrillicLabelIsDrawnCentredInItsColour) {
  const Image frame = render();
  // Scan the label's rectangle (360 × 100 units: 180 × 50 pixels around the centre).
  int left = frame.width, right = -1, lit = 0;
  for (int y = 175; y < 225; ++y) {
    for (int x = 10; x < 190; ++x) {
      const Color c = pixel(frame, {x, y});
      // The label has no blue, so neither the glyphs nor their blended edges may show any.
      EXPECT_LT(c.b, 0.02f) << "only yellow over black at " << x << "," << y;
      if (c.r > 0.9f && c.g > 0.9f) {
        ++lit;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  EXPECT_GT(lit, 100) << "the glyphs are drawn";
  EXPECT_GT(right - left, 60) << "six letters 30 pixels high";
  // The rectangle runs from pixel 10 to 190, so its middle is 100.
  EXPECT_NEAR((left + right) / 2.0f, 100.0f, 3.0f) << "centred";
  // Two pixels inside the rectangle and still black: the label draws its glyphs but no background.
  expect_color(pixel(frame, {12, 200}), {0, 0, 0, 1}, "left end of the rectangle");
  expect_color(pixel(frame, {188, 200}), {0, 0, 0, 1}, "right end of the rectangle");
}

TEST_F(SampleCanvas, APressedButtonDarkens) {
  expect_color(pixel(render(), at({0, -250})), {0, 1, 0, 1}, "button at rest");
  button->set_pressed(true);
  // Green at rest is 1, so 0.75 here is the pressed tint itself.
  expect_color(pixel(render(), at({0, -250})), {0, 0.75f, 0, 1}, "pressed");
}

TEST_F(SampleCanvas, AWidgetGroupFadesWhatIsBelowIt) {
  expect_color(pixel(render(), at({0, -350})), {0.5f, 0.5f, 0.5f, 1}, "half alpha over black");
}

TEST_F(SampleCanvas, AChangedTextIsRenderedAgain) {
  // Columns of the label's middle band that show glyphs.
  auto lit_columns = [](const Image& frame) {
    int lit = 0;
    for (int x = 10; x < 190; ++x) {
      bool any = false;
      // Stops at the first lit pixel, since a column counts once however many it has. The number
      // of lit columns thus grows with the length of the word.
      for (int y = 185; y < 215 && !any; ++y) any = pixel(frame, {x, y}).r > 0.5f;
      lit += any ? 1 : 0;
    }
    return lit;
  };
  const int long_word = lit_columns(render());
  // As the localisation sets it: through the label's text interface.
  TextTarget& label = *text->scene_object().get_component<TextTarget>();
  // The long word has already been drawn, so a picture kept from that frame would give the same
  // count again.
  label.set_text("Да");
  const int short_word = lit_columns(render());
  EXPECT_GT(short_word, 0);
  EXPECT_LT(short_word, long_word / 2);
  label.set_text("");
  EXPECT_EQ(lit_columns(render()), 0);
}

TEST_F(SampleCanvas, LabelsAlignAndWrapInTheirRectangle) {
  // The label's rectangle runs from pixel 10 to 190 and from 175 to 225.
  struct Span {
    int left = 1000, right = -1, bottom = 1000, top = -1;
  };
  auto lit = [](const Image& frame) {
    Span s;
    // Reaches 25 pixels beyond the rectangle above and below to notice spilling, but stops short
    // of the panel and the button, whose colours would count as well.
    for (int y = 150; y < 250; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (pixel(frame, {x, y}).r < 0.5f) continue;
        s = {std::min(s.left, x), std::max(s.right, x), std::min(s.bottom, y), std::max(s.top, y)};
      }
    }
    return s;
  };
  text->horizontal = HorizontalAlignment::Left;
  EXPECT_NEAR(lit(render()).left, 10, 3) << "left";
  text->horizontal = HorizontalAlignment::Right;
  EXPECT_NEAR(lit(render()).right, 190, 3) << "right";

  text->horizontal = HorizontalAlignment::Center;
  // The height of one centred line is the measure for the wrapped text below.
  const Span one_line = lit(render());
  // Too wide for one line of 180 pixels, in a box of 100 pixels that has room for two.
  text->rect_transform()->set_size_delta({360, 200});
  text->set_text("Привет Привет");
  const Span wrapped = lit(render());
  EXPECT_LT(wrapped.right - wrapped.left, 180) << "kept inside the width";
  // Two lines add the gap between them to their two heights, so the ink is more than twice as tall
  // as a single line's.
  EXPECT_GT(wrapped.top - wrapped.bottom, (one_line.top - one_line.bottom) * 2) << "two lines";
}

TEST_F(SampleCanvas, TextTooLargeForItsBoxShrinksToStayInside) {
  // The box: pixels 10 to 190 across, 175 to 225 up; "Привет" at full size is about 35 high.
  auto inked = [](const Image& frame) {
    int left = 1000, right = -1, bottom = 1000, top = -1;
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const Color c = pixel(frame, {x, y});
        // The scan covers the whole frame to catch spilling anywhere, so other widgets must drop
        // out: the panel lacks green, the button lacks red, and white has too much blue.
        if (c.r < 0.5f || c.g < 0.5f || c.b > 0.5f) continue;  // the label's yellow only
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
      }
    }
    return std::array<int, 4>{left, right, bottom, top};
  };
  // Taken before any text changes, as the height of one line at full size.
  const std::array<int, 4> full = inked(render());
  struct Case {
    const char* text;
    bool wrap;
  };
  // Two ways to be too large: several words that may wrap but need too many lines, and a single
  // long word with wrapping off.
  for (const Case& c : {Case{"Привет Привет Привет Привет", true}, Case{"Приветствуем", false}}) {
    text->wrap = c.wrap;
    text->set_text(c.text);
    const auto [left, right, bottom, top] = inked(render());
    // The limits allow one pixel beyond each edge of the box for rounding and soft glyph edges.
    EXPECT_GE(left, 9) << c.text;
    EXPECT_LE(right, 191) << c.text;
    EXPECT_GE(bottom, 174) << c.text;
    EXPECT_LE(top, 226) << c.text;
    EXPECT_LT(top - bottom, (full[3] - full[2]) * 2) << c.text << ": shrunk, not spilt";
    // Half of the box's 180 pixels. Without this, text shrunk to almost nothing would pass all the
    // checks above.
    EXPECT_GT(right - left, 90) << c.text << ": as large as fits, not the smallest size";
  }
}

TEST_F(SampleCanvas, TheFocusRingsTheFocusedButtonInsideAHaloOnBothSides) {
  // Sizes of whole pixels at two UI units a pixel, so that each band has a solid middle.
  ring->gap = 8;
  ring->width = 10;
  ring->halo_width = 6;
  ring->color = {1, 0.5f, 0, 1};
  ring->halo = {0, 0, 1, 1};
  const Image before = render();
  input().begin_frame();
  input().key_tap(Key::Tab);
  ui->frames(1);
  input().begin_frame();
  ASSERT_EQ(focus->ringed(), button);
  const Image ringed = render();

  // Out from the middle of the button's left edge (100 units left of its centre).
  const auto out = [](float units) { return at({-100 - units, -250}); };
  expect_color(pixel(ringed, out(4)), ring->halo, "the halo between the button and the band");
  expect_color(pixel(ringed, out(13)), ring->color, "the band");
  expect_color(pixel(ringed, out(21)), ring->halo, "the halo outside the band");
  expect_color(pixel(ringed, out(30)), {0, 0, 0, 1}, "beyond it, what was there");
  expect_color(pixel(ringed, at({0, -250 + 50 + 13})), ring->color, "above the button");
  expect_color(pixel(before, out(13)), {0, 0, 0, 1}, "no ring before a key");
  expect_color(pixel(ringed, at({0, -250})), {0, 1, 0, 1}, "the button itself untouched");
}
