// The level menu's grid: as many columns of the phone's level buttons as the menu's width holds
// (two on a phone, more on tablets and in landscape), centred, its rows 245 units apart.
#pragma once

#include "engine/math/Types.hpp"

namespace shardsight::game {

struct MenuGrid {
  static constexpr float kButtonWidth = 200.0f;
  // Between neighbours: the phone's gap at the least, spare room widens it up to the most.
  static constexpr float kLeastGap = 14.0f;
  static constexpr float kMostGap = 40.0f;
  // From the screen's edge to the outer buttons, at the least.
  static constexpr float kEdge = 18.0f;
  // A pack's twelve levels in one row at the most.
  static constexpr int kMostColumns = 12;
  static constexpr float kRowPitch = 245.0f;

  int columns = 2;
  float pitch = kButtonWidth + kLeastGap;

  // The grid of a menu `width` units wide; on the upright phone's 450 units two columns at x
  // = -107 and +107.
  static MenuGrid For(float width);

  // From the left button's left edge to the right button's right edge.
  float Width() const;
  // The top centre of a slot, counted along the rows from the top left, of a block of rows
  // starting `cursor` units below the content's top.
  engine::Vec3 Slot(int slot, float cursor) const;
  // The height of `count` slots' rows.
  float RowsHeight(int count) const;

  bool operator==(const MenuGrid&) const = default;
};

}  // namespace shardsight::game
