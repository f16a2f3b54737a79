// Placement by error: it reaches the count, it is a function of its input, and it beats evenly
// spread points at the same count.
#include "MakerPictures.hpp"
#include "maker/ErrorPolyizer.hpp"
#include "maker/Photo.hpp"
#include "maker/Polyizer.hpp"

#include <gtest/gtest.h>

namespace shardsight::maker {
namespace {

TEST(ErrorPolyizer, ReachesTheCountAndIsAFunctionOfItsInput) {
  const Image framed = frame_picture(test::room_photo(200), {});
  for (const int triangles : {60, 300}) {
    SCOPED_TRACE(triangles);
    const PolyPicture a = polyize_by_error(framed, {.triangles = triangles});
    const PolyPicture b = polyize_by_error(framed, {.triangles = triangles});
    ASSERT_GE(a.triangles.size(), static_cast<std::size_t>(triangles));
    EXPECT_LE(a.triangles.size(), static_cast<std::size_t>(triangles + 1));
    ASSERT_EQ(a.triangles.size(), b.triangles.size());
    for (std::size_t i = 0; i < a.triangles.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a.triangles[i].p[k].x, b.triangles[i].p[k].x);
        EXPECT_EQ(a.triangles[i].p[k].y, b.triangles[i].p[k].y);
      }
    EXPECT_GT(a.coverage, 0.99);
  }
}

TEST(ErrorPolyizer, LeavesLessErrorThanEvenlySpreadPointsAtTheSameCount) {
  struct Case {
    const char* picture;
    Image framed;
  };
  const Case cases[] = {
      {"a room", frame_picture(test::room_photo(240), {})},
      {"a round frame", frame_picture(test::room_photo(240), {.frame = Frame::Circle})}};
  for (const Case& c : cases) {
    for (const int triangles : {100, 300}) {
      SCOPED_TRACE(std::string(c.picture) + ", " + std::to_string(triangles));
      const PolyPicture even = polyize(c.framed, {.triangles = triangles});
      const PolyPicture placed = polyize_by_error(c.framed, {.triangles = triangles});
      ASSERT_LE(placed.triangles.size(), even.triangles.size() + triangles / 50 + 1);
      // Both measured on their own working pictures, each the framed picture at 384 pixels.
      EXPECT_LT(placed.colour_error, 0.8 * even.colour_error)
          << "even " << even.colour_error << ", by error " << placed.colour_error;
    }
  }
}

TEST(ErrorPolyizer, AFaceGetsMoreOfTheTriangles) {
  const Image framed = frame_picture(test::room_photo(240), {});
  // A "face" on the flat wall at the top right, where the wall alone needs few triangles.
  const Box face{150, 20, 200, 70};
  auto inside = [&](const PolyPicture& picture) {
    int count = 0;
    for (const PolyTriangle& t : picture.triangles) {
      const Vec2 c = picture.framing.to_source((t.p[0] + t.p[1] + t.p[2]) * (1.0 / 3.0));
      count += c.x > face.x0 && c.x < face.x1 && c.y > face.y0 && c.y < face.y1 ? 1 : 0;
    }
    return count;
  };
  const int without = inside(polyize_by_error(framed, {.triangles = 300}));
  const int with = inside(polyize_by_error(framed, {.triangles = 300, .faces = {face}}));
  EXPECT_GE(with, 2 * without) << without << " without the face";
}

}  // namespace
}  // namespace shardsight::maker
