// Where a drag turns the shards.
#include "game/core/Drag.hpp"

#include "game/catalogue/LevelData.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::game {

// Turns pointer places into turns, one frame at a time. Update takes the move since the previous
// call, converts it to degrees, lets Limit cut it to what DragLimitFor allows for the level, and
// divides it into steps. It also averages the moves into a speed that frames without a touch coast
// on, so it has to be called on those frames as well.
DragLimit DragLimitFor(const LevelData& level) {
  if (!IsTutorialLevel(level)) return DragLimit::None;
  switch (level.idInGroup()) {
    case 0:
      return DragLimit::RightOnly;
    case 1:
      return DragLimit::DownOnly;
    default:
      return DragLimit::RightAndDownTogether;
  }
}

void Drag::Limit(DragLimit limit) {
  switch (limit) {
    case DragLimit::None:
      break;
    case DragLimit::RightOnly:
      touchDeltaY = 0.0f;
      // The x move is the last place minus the present one, so a move to the right is negative and
      // a positive value is one to the left.
      if (touchDeltaX > 0.0f) touchDeltaX = 0.0f;
      break;
    case DragLimit::DownOnly:
      touchDeltaX = 0.0f;
      if (touchDeltaY > 0.0f) touchDeltaY = 0.0f;
      break;
    case DragLimit::RightAndDownTogether:
      // Both moves must be negative, right and down at once, or nothing turns; -4 and -2 both
      // become -3.
      if (touchDeltaX < 0.0f && touchDeltaY < 0.0f) {
        touchDeltaX = touchDeltaY = (touchDeltaX + touchDeltaY) * 0.5f;
      } else {
        touchDeltaX = touchDeltaY = 0.0f;
      }
      break;
  }
}

bool Drag::Moving() const {
  // A coast turns levelAcc * 3.7 degrees more in all: at this speed under a fiftieth of a degree.
  constexpr float kSpent = 0.005f;
  return std::abs(levelAccX) >= kSpent || std::abs(levelAccY) >= kSpent;
}

DragTurn Drag::Update(engine::Vec2 pointer, float dt, float screenWidth, DragLimit limit) {
  touchPos = pointer;
  DragTurn turn;
  if (touchPos != kNoPointer && lastTouchPos != kNoPointer) {
    const float perPixel = gameSensitivity / screenWidth;
    touchDeltaX = (lastTouchPos.x - touchPos.x) * perPixel;
    touchDeltaY = (touchPos.y - lastTouchPos.y) * perPixel;
    turn = Move(limit);
  } else if (touchPos != kNoPointer) {
    StopCoasting();
  } else {
    if (0.9f * (dt * 3.0f) >= 1.0f) {
      // A long frame (after the frame loop rested) spends the speed, never turns it round.
      StopCoasting();
    } else {
      levelAccY = levelAccY - levelAccY * 0.9f * (dt * 3.0f);
      levelAccX = levelAccX - levelAccX * 0.9f * (dt * 3.0f);
    }
    turn = {.aboutX = levelAccY * dt * 10.0f, .aboutY = levelAccX * dt * 10.0f, .steps = 1};
  }
  lastTouchPos = touchPos;
  return turn;
}

DragTurn Drag::Steer(engine::Vec2 direction, float dt, DragLimit limit) {
  // Steering right is a finger moving right, which turns the other way about y.
  touchDeltaX = -direction.x * kSteerRate * dt;
  touchDeltaY = direction.y * kSteerRate * dt;
  touchPos = lastTouchPos = kNoPointer;
  return Move(limit);
}

DragTurn Drag::Move(DragLimit limit) {
  Limit(limit);
  DragTurn turn;
  if (std::abs(touchDeltaX) > 1.0f || std::abs(touchDeltaY) > 1.0f) {
    const int n = static_cast<int>(std::max(std::abs(touchDeltaX), std::abs(touchDeltaY)));
    turn = {.aboutX = touchDeltaY / n, .aboutY = touchDeltaX / n, .steps = n};
  } else {
    turn = {.aboutX = touchDeltaY, .aboutY = touchDeltaX, .steps = 1};
  }
  levelAccX = (levelAccX + touchDeltaX) * 0.5f;
  levelAccY = (levelAccY + touchDeltaY) * 0.5f;
  return turn;
}

}  // namespace shardsight::game
