// The face finder with the cascade the content packs, on a real photo and on pictures with no
// face.
#include "game/own/FaceCascadeFile.hpp"
#include "maker/FaceFinder.hpp"
#include "polyize/PngFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace shardsight::maker {
namespace {

FaceCascade packaged_cascade() {
  std::ifstream file(std::filesystem::path(SHARDSIGHT_CONTENT_BUILD_DIR) / "faces" /
                     "frontalface.xml");
  std::stringstream text;
  text << file.rdbuf();
  return game::ReadFaceCascade(text.str());
}

TEST(FaceFinder, FindsTheFaceInAPortraitAndNoneWhereThereIsNone) {
  const FaceCascade cascade = packaged_cascade();
  const Image portrait = tools::load_png(
      (std::filesystem::path(SHARDSIGHT_FIXTURES) / "photos" / "astronaut-head.png").string());
  const std::vector<Box> faces = find_faces(portrait, cascade);
  ASSERT_EQ(faces.size(), 1u);
  // Her face runs from about (52, 45) to (102, 105) in the 160-pixel fixture.
  EXPECT_NEAR((faces[0].x0 + faces[0].x1) / 2, 77, 8);
  EXPECT_NEAR((faces[0].y0 + faces[0].y1) / 2, 75, 10);
  EXPECT_NEAR(faces[0].width(), 52, 12);

  Image stripes(200, 150), flat(200, 150);
  for (int y = 0; y < 150; ++y)
    for (int x = 0; x < 200; ++x) {
      const float v = (x / 7 + y / 5) % 2 ? 0.9f : 0.2f;
      stripes.at(x, y) = {v, v * 0.8f, 0.3f, 1};
      flat.at(x, y) = {0.5f, 0.5f, 0.5f, 1};
    }
  EXPECT_TRUE(find_faces(stripes, cascade).empty());
  EXPECT_TRUE(find_faces(flat, cascade).empty());
  EXPECT_TRUE(find_faces(Image(), cascade).empty());
}

}  // namespace
}  // namespace shardsight::maker
