// How far from its solution a level starts: the intro's difficulty values and random targets.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::game {

class LevelData;

struct IntroDifficulty {
  int L;  // level number
  int B;  // swing bound
  int Z;  // roll range
};

IntroDifficulty IntroDifficultyFor(const LevelData& level);

// The orientation a level starts in, after the swing; draws from the shared generator in a fixed
// order (x magnitude, x sign, y magnitude, y sign, roll), also for the tutorial levels.
engine::Quat DrawIntroTarget(const LevelData& level);

}  // namespace shardsight::game
