// The rules of a solve.
#include "game/core/SolveRules.hpp"

#include "engine/math/Scalar.hpp"
#include "game/catalogue/LevelData.hpp"

#include <cmath>

namespace shardsight::game {

// Judges a solve from plain numbers: whether the view is close enough, how many stars the time
// earns, and the texts that go with it, with no state kept between calls.
bool IsNearSolution(engine::Vec3 reference, engine::Vec3 e) {
  const float dx = std::abs(engine::delta_angle(reference.x, e.x));
  const float dy = std::abs(engine::delta_angle(reference.y, e.y));
  const float dz = std::abs(engine::delta_angle(reference.z, e.z));
  // A view 2° off about x and 1° off about y leaves 13 - 2 - 1 = 10° for z.
  return dx <= 2.0f && dy <= 2.0f && dz <= 13.0f - dx - dy;
}

int StarsForDuration(float levelDuration) {
  if (levelDuration < 15.0f) return 3;
  if (levelDuration < 30.0f) return 2;
  return 1;
}

std::string FormatLevelDuration(float levelDuration) {
  const int minutes = static_cast<int>(levelDuration / 60.0f);
  // Fractions are cut, not rounded: 75.9 s gives 1 minute and 15 seconds.
  const int seconds = static_cast<int>(levelDuration) % 60;
  return std::to_string(minutes) + "\u2032 " + (seconds < 10 ? "0" : "") + std::to_string(seconds) +
         "\u2033";
}

std::string AnalyticsLevelName(const LevelData& level) {
  // An own level goes by its key, whatever its premium flag says.
  if (IsOwnLevel(level)) return level.ownKey;
  return (level.isPremium ? "premium" : "") + std::to_string(level.idInGroup());
}

}  // namespace shardsight::game
