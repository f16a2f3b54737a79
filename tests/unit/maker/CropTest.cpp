// A photo's square: the first one is where the photo matters most, and every square the player
// moves stays inside the photo at a size a level can be made of.
#include "MakerPictures.hpp"
#include "maker/Crop.hpp"
#include "maker/Photo.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace shardsight::maker {
namespace {

// A grey landscape photo, 300 × 150, with a red ball where the case puts it.
Image ball_at(double u) {
  return test::painted(300, 150, [&](double x, double y) {
    const bool ball = std::hypot((x - u) * 2, y - 0.5) < 0.3;
    return ball ? Rgba{0.85f, 0.15f, 0.1f, 1} : Rgba{0.55f, 0.56f, 0.58f, 1};
  });
}

TEST(Crop, TheFirstSquareIsWhereThePhotoMattersMost) {
  struct Case {
    const char* photo;
    Image picture;
    std::vector<Box> faces;
    double least_x, most_x;  // where the square's left edge may lie
  };
  const Case cases[] = {
      {"a ball at the right", ball_at(0.85), {}, 140, 150},
      {"a ball at the left", ball_at(0.15), {}, 0, 10},
      {"a plain photo keeps the middle", ball_at(-1), {}, 75, 75},
      // A face outweighs a ball that stands out more.
      {"a face at the left, a ball at the right", ball_at(0.85), {{10, 50, 60, 100}}, 0, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photo);
    const Square square = important_square(c.picture, c.faces);
    EXPECT_EQ(square.side, 150);
    EXPECT_EQ(square.y, 0);
    EXPECT_GE(square.x, c.least_x);
    EXPECT_LE(square.x, c.most_x);
  }
}

TEST(Crop, AMovedSquareStaysInsideThePhotoAtASizeALevelCanBeMadeOf) {
  struct Case {
    const char* move;
    Square asked, fitted;
  };
  const Case cases[] = {{"inside", {20, 10, 80}, {20, 10, 80}},
                        {"past the right edge", {250, 10, 80}, {220, 10, 80}},
                        {"above the top", {20, -30, 80}, {20, 0, 80}},
                        {"larger than the photo", {0, 0, 400}, {0, 0, 150}},
                        {"smaller than a fifth of it", {100, 50, 4}, {100, 50, 32}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    EXPECT_EQ(fitted_square(300, 150, c.asked), c.fitted);
  }
}

TEST(Crop, TheChosenSquareIsTheOneFramed) {
  // Left half red, right half blue: a square over the right half is all blue.
  const Image halves = test::painted(200, 100, [](double u, double) {
    return u < 0.5 ? Rgba{0.9f, 0.1f, 0.1f, 1} : Rgba{0.1f, 0.2f, 0.9f, 1};
  });
  const Image right = frame_picture(halves, {.crop = Square{100, 0, 100}});
  const Image left = frame_picture(halves, {.crop = Square{0, 0, 100}});
  EXPECT_NEAR(right.at(50, 50).b, 0.9f, 1e-5);
  EXPECT_NEAR(right.at(5, 50).r, 0.1f, 1e-5);
  EXPECT_NEAR(left.at(95, 50).r, 0.9f, 1e-5);
  // Boxes in the photo move with the square and scale with its side.
  const std::vector<Box> faces{{120, 10, 160, 50}};
  const std::vector<Box> moved = framed_boxes(halves, {.crop = Square{100, 0, 100}}, faces);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].x0, 20);
  EXPECT_EQ(moved[0].y1, 50);
}

}  // namespace
}  // namespace shardsight::maker
