// Facing: every piece keeps one world orientation towards the viewer while the level turns, and
// only its orientation: where it lies stays the level's doing.
#include "GameScreenScene.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace shardsight;
using engine::Quat;
using engine::Vec3;
using test::GameScreenTest;

namespace {

class Facing : public GameScreenTest {
 protected:
  engine::Transform& level() const { return controller->polyImage->transform(); }
};

}  // namespace

TEST_F(Facing, EveryPieceLooksAlongMinusZWithWorldUpHoweverTheLevelTurns) {
  Start();
  Play(Free(0, 3));
  // The half turn about y: +z of the piece along world -z, its +y along world +y.
  const Quat facing = engine::euler_to_rotation({0, 180, 0});
  const Vec3 turns[] = {{0, 30, 0}, {45, 10, 200}, {90, 0, 0}, {10, -100, 33}, {-60, 250, 5}};
  for (const Vec3& turn : turns) {
    SCOPED_TRACE(testing::Message() << turn.x << ", " << turn.y << ", " << turn.z);
    level().set_rotation(engine::euler_to_rotation(turn));
    std::vector<Vec3> positions;
    for (engine::SceneObject* piece : controller->polyTriangles) {
      positions.push_back(piece->transform().position());
    }
    Frame();
    ASSERT_FALSE(controller->solved);
    ASSERT_FALSE(controller->polyTriangles.empty());
    for (std::size_t i = 0; i < controller->polyTriangles.size(); ++i) {
      const engine::Transform& piece = controller->polyTriangles[i]->transform();
      EXPECT_LT(engine::angle_between(piece.rotation(), facing), 1e-3f) << "piece " << i;
      const Vec3 forward = piece.rotation() * Vec3{0, 0, 1};
      const Vec3 up = piece.rotation() * Vec3{0, 1, 0};
      EXPECT_NEAR(glm::distance(forward, Vec3{0, 0, -1}), 0.0f, 1e-5f) << "piece " << i;
      EXPECT_NEAR(glm::distance(up, Vec3{0, 1, 0}), 0.0f, 1e-5f) << "piece " << i;
      EXPECT_NEAR(glm::distance(piece.position(), positions[i]), 0.0f, 1e-5f) << "piece " << i;
    }
  }
}
