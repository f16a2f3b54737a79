// How far from its solution a level starts.
#include "game/core/IntroPlan.hpp"

#include "engine/math/Euler.hpp"
#include "engine/math/Random.hpp"
#include "game/catalogue/LevelData.hpp"
#include "game/catalogue/PackData.hpp"

#include <algorithm>

namespace shardsight::game {

IntroDifficulty IntroDifficultyFor(const LevelData& level) {
  // A player's own picture starts as far off as the last levels of the first pack.
  if (IsOwnLevel(level)) return {PackData::packSize, 3 * PackData::packSize, PackData::packSize};
  // Premium levels take one value per pack, others their own number. Number 20 gives L 20, B 60
  // and Z 20; number 10 gives B 30 and no roll. B stops growing at L 44, where 3 * L passes 130.
  const int L = level.isPremium ? (level.packId + 1) * PackData::packSize : level.idInGroup();
  const int B = std::min(3 * L, 130);
  const int Z = level.isPremium ? L : (level.idInGroup() <= 10 ? 0 : L);
  return {L, B, Z};
}

engine::Quat DrawIntroTarget(const LevelData& level) {
  const IntroDifficulty d = IntroDifficultyFor(level);
  engine::Random& draw = engine::random();
  const int xMagnitude = draw.range(30, d.B);
  const int xSign = draw.range(0, 2) == 0 ? 1 : -1;
  const int yMagnitude = draw.range(30, d.B);
  const int ySign = draw.range(0, 2) == 0 ? 1 : -1;
  const int roll = draw.range(-d.Z, d.Z);
  // The offsets lie around (180, 0, 180): an x magnitude of 40 with sign -1 and a roll of 5 give x
  // 140 and z 185.
  engine::Quat target = engine::euler_to_rotation({static_cast<float>(xMagnitude * xSign + 180),
                                                   static_cast<float>(yMagnitude * ySign),
                                                   static_cast<float>(roll + 180)});
  // Fixed poses replace the drawn one: the first is 45 degrees off in y, the second 180 in x. The
  // third is the centre itself, and AnimateIntro spins the picture away from it.
  if (IsTutorialLevel(level)) {
    switch (level.idInGroup()) {
      case 0:
        target = engine::euler_to_rotation({180, 45, 180});
        break;
      case 1:
        target = engine::euler_to_rotation({360, 0, 180});
        break;
      case 2:
        target = engine::euler_to_rotation({180, 0, 180});
        break;
      default:
        break;
    }
  }
  return target;
}

}  // namespace shardsight::game
