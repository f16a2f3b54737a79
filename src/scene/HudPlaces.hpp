// Where the game screen's parts stand in each of its arrangements (game::PictureArea): the
// upright phone's, above and below the picture, and the landscape one, in a column either side.
#pragma once

#include "scene/UiBuilder.hpp"

namespace shardsight::scene {

struct HudPlaces {
  Place above;
  Place beside;
};

// The landscape columns: this wide, this far in from the safe area's sides.
inline constexpr float kColumnWidth = 200.0f;
inline constexpr float kColumnInset = 16.0f;
enum class Column { Left, Right };

// `size` centred in a column, `y` above the screen's middle.
inline Place in_column(Column column, engine::Vec2 size, float y) {
  const float side = column == Column::Left ? 0.0f : 1.0f;
  const float x = (kColumnInset + kColumnWidth * 0.5f) * (column == Column::Left ? 1.0f : -1.0f);
  return {{side, 0.5f}, {side, 0.5f}, {0.5f, 0.5f}, size, {x, y}};
}

// Next, or Keep for a linked level, beside the menu button (centred at the foot, 96 across):
// right of it on the phone, under it in landscape.
inline const HudPlaces kBesideMenu{Place::at({0.5f, 0}, {150, kLeastTap}, {135, 62}),
                                   in_column(Column::Right, {150, kLeastTap}, -119)};

}  // namespace shardsight::scene
