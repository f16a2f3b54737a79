// The rules of a solve: how near the view must be, the stars by time, and the timer's text.
#pragma once

#include "engine/math/Types.hpp"

#include <string>

namespace shardsight::game {

// Whether Euler angles `e` lie within the tolerance of the solution angles `reference`: up to
// 2° about x and about y each, and a roll that may use what x and y leave of a 13° budget.
bool IsNearSolution(engine::Vec3 reference, engine::Vec3 e);

// Three stars below 15 s, two below 30 s, else one.
int StarsForDuration(float levelDuration);

// Whole minutes, a prime, a space, two-digit seconds and a double prime: 1′ 15″.
std::string FormatLevelDuration(float levelDuration);

}  // namespace shardsight::game
