// Photo framing: centre crop, the frame's outline, the subject out of a plain background.
#include "maker/LevelLink.hpp"
#include "maker/Photo.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace shardsight::maker {
namespace {

// Pixels hold premultiplied colour; at alpha 1 that is the plain colour, so these can be compared
// directly with opaque pixels.
constexpr Rgba kWhite{1, 1, 1, 1}, kRed{0.9f, 0.1f, 0.1f, 1}, kBlue{0.1f, 0.2f, 0.9f, 1};

Image filled(int w, int h, Rgba colour) {
  Image image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) image.at(x, y) = colour;
  return image;
}

// A pixel is painted whole if its centre lies within the radius. The edge is hard, with no mixed
// colours, and later discs cover what is there.
void disc(Image& image, float cx, float cy, float r, Rgba colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r) image.at(x, y) = colour;
}

// The area that is kept, in pixels: one half covered by the outline counts 0.5, so the sum can be
// held against a shape's exact area.
double alpha_sum(const Image& image) {
  double sum = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) sum += image.at(x, y).a;
  return sum;
}

bool has_partial_alpha(const Image& image) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.at(x, y).a > 0.05f && image.at(x, y).a < 0.95f) return true;
  return false;
}

TEST(Photo, APictureWithTransparencyKeepsItsOutline) {
  Image cut_out = filled(30, 20, kRed);
  // One transparent pixel is enough to make this a picture with an outline of its own.
  cut_out.at(0, 0) = {};
  // Both options are set and must have no effect: the size stays 30 by 20, not a square of 20, and
  // the corner (29, 19), which a circle would cut away, keeps its colour.
  const Image framed = frame_picture(cut_out, {.frame = Frame::Circle, .subject_only = true});
  ASSERT_EQ(framed.width(), 30);
  ASSERT_EQ(framed.height(), 20);
  EXPECT_EQ(framed.at(0, 0).a, 0.0f);
  EXPECT_EQ(framed.at(15, 0).a, 1.0f);
  EXPECT_EQ(framed.at(29, 19).r, kRed.r);
}

TEST(Photo, APhotoIsCroppedToItsCentreSquare) {
  // Bands across a wide photo and down a tall one: only the middle band is left.
  Image wide = filled(200, 100, kBlue), tall = filled(60, 180, kBlue);
  // The red bands are exactly the centre squares: x from 50 to 149 in the wide photo, y from 60 to
  // 119 in the tall one. A crop one pixel off would show blue.
  for (int y = 0; y < 100; ++y)
    for (int x = 50; x < 150; ++x) wide.at(x, y) = kRed;
  for (int y = 60; y < 120; ++y)
    for (int x = 0; x < 60; ++x) tall.at(x, y) = kRed;
  for (const Image* photo : {&wide, &tall}) {
    const Image framed = frame_picture(*photo, {});
    const int side = std::min(photo->width(), photo->height());
    ASSERT_EQ(framed.width(), side);
    ASSERT_EQ(framed.height(), side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if (framed.at(x, y).a > 0) {
          // Dividing by alpha undoes the premultiplying along the soft outline. Pixels with alpha
          // 0 have no colour to compare and are left out above.
          ASSERT_NEAR(framed.at(x, y).r / framed.at(x, y).a, kRed.r, 1e-5);
        }
  }
}

TEST(Photo, TheFramesOutlineIsAntiAliased) {
  const int n = 200;
  const Image photo = filled(n, n, kRed);
  struct Case {
    Frame frame;
    double area;
  };
  // The corner radius is 0.18 of the side, 36 pixels here. Rounding takes (4 - pi) * 36 * 36,
  // about 1112 pixels, off the 40000 of the full square.
  const double r = n * 0.18;
  const Case cases[] = {{Frame::Circle, M_PI / 4 * n * n},
                        {Frame::RoundedSquare, n * n - (4 - M_PI) * r * r}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.frame));
    const Image framed = frame_picture(photo, {.frame = c.frame});
    // The tolerance is 100 pixels against areas of about 31416 and 38888, tight enough to tell the
    // two frames apart.
    EXPECT_NEAR(alpha_sum(framed), c.area, n * 0.5);
    EXPECT_EQ(framed.at(0, 0).a, 0.0f);
    EXPECT_EQ(framed.at(n - 1, n - 1).a, 0.0f);
    EXPECT_EQ(framed.at(n / 2, n / 2).a, 1.0f);
    EXPECT_GT(framed.at(n / 2, 0).a, 0.4f);  // the edges' middles stay
    EXPECT_TRUE(has_partial_alpha(framed));
  }
}

TEST(Photo, ALargePhotoIsShrunkByAveraging) {
  // The centre crop is 2100 pixels square, and that square is then brought down to kFramedSide.
  Image photo(3000, 2100);
  for (int y = 0; y < photo.height(); ++y)
    for (int x = 0; x < photo.width(); ++x)
      photo.at(x, y) = (x + y) % 2 ? kWhite : Rgba{0, 0, 0, 1};
  const Image framed = frame_picture(photo, {});
  ASSERT_EQ(framed.width(), kFramedSide);
  ASSERT_EQ(framed.height(), kFramedSide);
  // A checkerboard averages to grey, not to whichever pixel a sample hits.
  EXPECT_NEAR(framed.at(kFramedSide / 2, kFramedSide / 2).r, 0.5f, 0.15f);
}

TEST(Photo, OnAPlainBackgroundOnlyTheSubjectIsKept) {
  // A red disc off centre on slightly noisy white, with a blue speck far from it.
  Image photo = filled(240, 200, kWhite);
  // About one pixel in five is up to 0.06 off white, so a background that is not quite uniform
  // must still count as plain.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 240; ++x)
      if ((x * 7 + y * 13) % 5 == 0) photo.at(x, y) = {0.95f, 0.96f, 0.94f, 1};
  disc(photo, 100, 110, 50, kRed);
  disc(photo, 200, 30, 3, kBlue);
  ASSERT_TRUE(subject_separable(photo));
  const Image framed = frame_picture(photo, {.frame = Frame::RoundedSquare, .subject_only = true});
  ASSERT_EQ(framed.width(), 200);
  // The crop takes x from 20 on: the disc centre is at (80, 110), the speck at (180, 30).
  EXPECT_EQ(framed.at(80, 110).a, 1.0f);
  EXPECT_NEAR(framed.at(80, 110).r, kRed.r, 1e-5);
  // The speck differs from the background as clearly as the disc does, so colour alone would keep
  // it; it has to go because it is small and apart from the subject.
  EXPECT_EQ(framed.at(180, 30).a, 0.0f);
  // This is plain background 10 pixels outside the disc's left edge at x = 30.
  EXPECT_EQ(framed.at(20, 100).a, 0.0f);
  // The tolerance, about 314 pixels on an area of 7854, is the disc's circumference times one
  // pixel: the cut may be one pixel off all round.
  EXPECT_NEAR(alpha_sum(framed), M_PI * 50 * 50, M_PI * 50 * 2);
}

// A studio shot: a backdrop falling from light to dark grey-blue with darker corners, a ball
// on it and the ball's soft shadow below, and sensor noise over all.
Image studio_shot(int w, int h, float cx, float cy, float r) {
  Image photo(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // u and v run from -0.5 to 0.5. The light falls from 0.85 at the top to 0.5 at the bottom,
      // and in the corners, where u * u + v * v is 0.5, it is cut to 0.7 of that.
      const float u = (x + 0.5f) / w - 0.5f, v = (y + 0.5f) / h - 0.5f;
      float light = (0.85f - 0.35f * (v + 0.5f)) * (1.0f - 0.6f * (u * u + v * v));
      // The shadow: darkest under the ball, fading over a ball's width.
      const float sx = (x - cx) / (1.4f * r), sy = (y - (cy + 1.1f * r)) / (0.45f * r);
      // In the middle of the shadow 0.55 of the light is left. With r = 45 the shadow's centre is
      // 49.5 pixels below the ball's, and it fades over 63 pixels sideways and about 20 up and
      // down.
      light *= 1.0f - 0.45f * std::exp(-(sx * sx + sy * sy));
      // The remainder runs from 0 to 10, so the noise lies between -0.01 and about 0.008 and is
      // the same on each run.
      const float noise = static_cast<float>((x * 7919 + y * 104729) % 11) / 11.0f * 0.02f - 0.01f;
      photo.at(x, y) = {0.75f * light + noise, 0.8f * light + noise, 0.95f * light + noise, 1};
    }
  // The ball is drawn last, so neither noise nor shadow falls on it and its colour can be checked
  // closely.
  disc(photo, cx, cy, r, {0.8f, 0.3f, 0.15f, 1});
  return photo;
}

TEST(Photo, OnAGradientBackdropTheSubjectIsKeptWithoutVignetteOrShadow) {
  const Image photo = studio_shot(300, 240, 140, 100, 45);
  ASSERT_TRUE(subject_separable(photo));
  const Image framed = frame_picture(photo, {.frame = Frame::RoundedSquare, .subject_only = true});
  ASSERT_EQ(framed.width(), 240);
  // The crop starts at x = 30: the ball's centre is at (110, 100), its shadow's at (110, 150).
  EXPECT_EQ(framed.at(110, 100).a, 1.0f);
  EXPECT_NEAR(framed.at(110, 100).r, 0.8f, 1e-4);
  struct Case {
    const char* where;
    int x, y;
  };
  // Places are in the cropped picture. The shadow's middle is only 6 pixels below the ball's lower
  // edge, and at the shadow's edge the light is still down by about 24 percent, so a cut by
  // brightness alone would keep some of these.
  const Case backdrop[] = {{"the light top", 120, 15},     {"the dark bottom", 200, 225},
                           {"a darker corner", 20, 40},    {"the shadow's middle", 110, 151},
                           {"the shadow's edge", 60, 150}, {"beside the ball", 170, 100}};
  for (const Case& c : backdrop) EXPECT_EQ(framed.at(c.x, c.y).a, 0.0f) << c.where;
  EXPECT_NEAR(alpha_sum(framed), M_PI * 45 * 45, M_PI * 45 * 2);
}

TEST(Photo, WhereTheBackgroundIsNotPlainThePhotoStaysFramed) {
  Image busy(160, 160);
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 160; ++x)
      busy.at(x, y) = {static_cast<float>((x * 37 + y * 11) % 97) / 97.0f,
                       static_cast<float>((x * 5 + y * 71) % 89) / 89.0f, 0.5f, 1};
  EXPECT_FALSE(subject_separable(busy));
  const Image subject = frame_picture(busy, {.frame = Frame::Circle, .subject_only = true});
  const Image framed = frame_picture(busy, {.frame = Frame::Circle});
  EXPECT_EQ(alpha_sum(subject), alpha_sum(framed));
  EXPECT_EQ(subject.at(80, 80).g, framed.at(80, 80).g);
}

TEST(Photo, RgbaBytesArePremultiplied) {
  const std::vector<std::uint8_t> bytes = {255, 0, 0, 255, 0, 255, 0, 128, 10, 20, 30, 0};
  const Image image = image_from_rgba8(3, 1, bytes);
  EXPECT_EQ(image.at(0, 0).r, 1.0f);
  EXPECT_NEAR(image.at(1, 0).g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(image.at(1, 0).a, 128 / 255.0f, 1e-6);
  EXPECT_EQ(image.at(2, 0).b, 0.0f);
  EXPECT_THROW(image_from_rgba8(2, 2, bytes), MakerError);
  EXPECT_THROW(image_from_rgba8(0, 3, bytes), MakerError);
  EXPECT_THROW(image_from_rgba8(-3, -1, bytes), MakerError);
}

}  // namespace
}  // namespace shardsight::maker
