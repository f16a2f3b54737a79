// A level's mesh cut into pieces and the picture's fit, in numbers.
#include "game/core/Split.hpp"

#include "engine/render/Mesh.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace shardsight;
using engine::Vec2;
using engine::Vec3;

namespace {

// Two sub-meshes: two triangles, then one and a stray index that makes no triangle.
engine::Mesh TwoSubmeshes() {
  engine::Mesh mesh;
  mesh.positions = {{1, 1, 0}, {4, 1, 0}, {1, 4, 3}, {-2, -1, 0}, {-2, 2, 0}, {1, 2, 0}};
  mesh.normals.assign(6, Vec3{0, 0, 1});
  mesh.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                 {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
  mesh.submeshes = {{0, 1, 2, 3, 4, 5}, {2, 1, 0, 5}};
  return mesh;
}

}  // namespace

TEST(SplitInNumbers, EveryWholeTriangleBecomesAPieceAboutItsOwnCentre) {
  const game::Pieces split = game::SplitIntoPieces(TwoSubmeshes(), {0, 2, 1}, "two");
  ASSERT_EQ(split.pieces.size(), 3u);
  struct Want {
    Vec3 centre;
    std::size_t submesh, index;
  };
  const Want want[] = {{{2, 2, 1}, 0, 0}, {{-1, 1, 0}, 0, 1}, {{2, 2, 1}, 1, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE("piece " + std::to_string(i));
    const game::Piece& piece = split.pieces[i];
    EXPECT_EQ(piece.centre, want[i].centre);
    EXPECT_EQ(piece.submesh, want[i].submesh);
    EXPECT_EQ(piece.indexInSubmesh, want[i].index);
    Vec3 sum{0.0f};
    for (const Vec3& p : piece.mesh->positions) sum += p;
    EXPECT_EQ(sum, Vec3{0.0f}) << "corners about the piece's centre";
    EXPECT_EQ(piece.mesh->submeshes, (std::vector<std::vector<std::uint32_t>>{{0, 2, 1}}));
  }
  EXPECT_EQ(split.pieces[1].mesh->colors[0], (engine::Color{1, 1, 0, 1}));
  EXPECT_EQ(split.pieces[2].mesh->positions[0], (Vec3{-1, 2, 2}));
  // The box of the corners, which here reaches below and left of the origin.
  EXPECT_EQ(split.minX, -2.0f);
  EXPECT_EQ(split.maxX, 4.0f);
  EXPECT_EQ(split.minY, -1.0f);
  EXPECT_EQ(split.maxY, 4.0f);
}

TEST(SplitInNumbers, TheBoxAlwaysHoldsTheOriginAndAMeshWithoutColoursIsRefused) {
  engine::Mesh far = TwoSubmeshes();
  far.submeshes = {{0, 1, 2}};
  const game::Pieces split = game::SplitIntoPieces(far, {0, 1, 2}, "far");
  EXPECT_EQ(split.minX, 0.0f);
  EXPECT_EQ(split.minY, 0.0f);

  far.colors.pop_back();
  try {
    game::SplitIntoPieces(far, {0, 1, 2}, "far");
    FAIL() << "a vertex without a colour was accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "level object 'far' lacks normals or colours for its vertices");
  }
}

TEST(SplitInNumbers, ThePictureFillsTheAreaAlongItsTighterSide) {
  // A box 6 wide and 5 high from (-2, -1), in an area 400 by 800 units of a 10-unit-high camera:
  // 800 units are the camera's height, so the area is 5 by 10 units and the width decides.
  const game::Pieces split = game::SplitIntoPieces(TwoSubmeshes(), {0, 1, 2}, "two");
  const auto wide = game::FitPicture(split, {1, 1}, {400, 800}, -3.0f, {6, 10});
  ASSERT_TRUE(wide.has_value());
  EXPECT_FLOAT_EQ(wide->factor, 5.0f / 6.0f);
  EXPECT_FLOAT_EQ(wide->position.x, 3 * 5.0f / 6.0f - 2 * 5.0f / 6.0f);
  EXPECT_FLOAT_EQ(wide->position.y, -3.0f - (2.5f * 5.0f / 6.0f - 5.0f / 6.0f));
  // An object scaled twice as wide: the height of a wider area decides.
  const auto tall = game::FitPicture(split, {2, 1}, {1600, 400}, 0.0f, {6, 10});
  ASSERT_TRUE(tall.has_value());
  EXPECT_FLOAT_EQ(tall->factor, 1.0f);

  // A line still fits along its length; a point has nothing to fit.
  game::Pieces line = split;
  line.minY = line.maxY = 0.0f;
  EXPECT_TRUE(game::FitPicture(line, {1, 1}, {400, 800}, 0.0f, {6, 10}).has_value());
  game::Pieces point = line;
  point.minX = point.maxX = 0.0f;
  EXPECT_FALSE(game::FitPicture(point, {1, 1}, {400, 800}, 0.0f, {6, 10}).has_value());
}
