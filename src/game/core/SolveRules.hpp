// The rules of a solve: how near the view must be, the stars by time, the timer's text and the
// name a solved level is reported under.
#pragma once

#include "engine/math/Types.hpp"

#include <string>

namespace shardsight::game {

class LevelData;

// Whether Euler angles `e` lie within the tolerance of the solution angles `reference`: up to
// 2° about x and about y each, and a roll that may use what x and y leave of a 13° budget.
bool IsNearSolution(engine::Vec3 reference, engine::Vec3 e);

// Three stars below 15 s, two below 30 s, else one: what is saved, and what the star row and the
// result show.
int StarsForDuration(float levelDuration);

// Whole minutes, a prime, a space, two-digit seconds and a double prime: 1′ 15″.
std::string FormatLevelDuration(float levelDuration);

// The level as the "Complete" event names it: premium27 for a premium level, 5 for a free one.
std::string AnalyticsLevelName(const LevelData& level);

}  // namespace shardsight::game
