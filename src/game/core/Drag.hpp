// Where a drag turns the shards: pointer positions in, a turn about the world's axes out, with
// the tutorial's one-way drags and the coasting after the finger lifts. The arrow keys and a
// gamepad's stick steer as a finger would drag at a steady speed.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::game {

class LevelData;

// What a level lets the finger do: the tutorial's levels each allow one direction only.
enum class DragLimit { None, RightOnly, DownOnly, RightAndDownTogether };

DragLimit DragLimitFor(const LevelData& level);

// Degrees about the world's x and y axes, turned `steps` times over. A long move is turned in
// steps of at most a degree, since turns about two axes do not add up to one turn of the sum.
struct DragTurn {
  float aboutX = 0.0f;
  float aboutY = 0.0f;
  int steps = 0;
};

// One drag of the level across frames: the pointer's last place and the speed it coasts on.
struct Drag {
  // Where the pointer is on a frame when nothing presses the screen.
  static constexpr engine::Vec2 kNoPointer{-1.0f, -1.0f};

  // One frame: the pointer's place in pixels (kNoPointer when nothing presses), the frame time
  // and the screen's width in pixels. The first frame of a touch never turns and stops the
  // coasting; a frame without a touch coasts on the speed, which decays.
  DragTurn Update(engine::Vec2 pointer, float dt, float screenWidth, DragLimit limit);
  // One frame of steering by keys or the stick, towards `direction` (x to the right, y up, each
  // from -1 to 1): the move of a finger dragging that way at kSteerRate, held back by `limit` as
  // a drag is, and coasting the drag's way once it stops. A pointer press afterwards starts anew.
  DragTurn Steer(engine::Vec2 direction, float dt, DragLimit limit);
  // What `limit` leaves of this frame's move.
  void Limit(DragLimit limit);
  void StopCoasting() { levelAccX = levelAccY = 0.0f; }
  // Whether the speed left can still turn the shards by a part of a pixel: a coast goes on, or
  // a finger held still is spending it.
  bool Moving() const;

  engine::Vec2 touchPos = kNoPointer;
  engine::Vec2 lastTouchPos = kNoPointer;
  // This frame's move in degrees: x from the pointer's leftward move, y from its upward move.
  float touchDeltaX = 0.0f;
  float touchDeltaY = 0.0f;
  // The smoothed speed, in degrees per frame of the move, that a release coasts on.
  float levelAccX = 0.0f;
  float levelAccY = 0.0f;
  // Degrees a drag across the whole screen's width turns.
  float gameSensitivity = 170.0f;
  // Degrees a second a held arrow key or the stick pushed all the way turns: slow enough that a
  // tap, with its coasting, turns less than the solve check's window is wide.
  static constexpr float kSteerRate = 40.0f;

 private:
  // This frame's move, turned in steps of at most a degree, and the speed it leaves to coast on.
  DragTurn Move(DragLimit limit);
};

}  // namespace shardsight::game
