// The level menu's grid.
#include "game/menu/MenuGrid.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::game {

MenuGrid MenuGrid::For(float width) {
  MenuGrid grid;
  const float room = width - 2.0f * kEdge;
  // One gap is added to the room because n buttons have only n - 1 gaps between them: at 1024
  // units the room is 988, and 1002 / 214 gives 4 columns.
  const int fit = static_cast<int>(std::floor((room + kLeastGap) / (kButtonWidth + kLeastGap)));
  grid.columns = std::clamp(fit, 2, kMostColumns);
  const float spare = room - static_cast<float>(grid.columns) * kButtonWidth;
  // The clamp to two columns or more keeps this divisor above zero. At 1024 units, 188 / 3 is
  // about 62.7, cut to 40.
  const float gap = std::clamp(spare / static_cast<float>(grid.columns - 1), kLeastGap, kMostGap);
  grid.pitch = kButtonWidth + gap;
  return grid;
}

float MenuGrid::Width() const {
  return static_cast<float>(columns - 1) * pitch + kButtonWidth;
}

engine::Vec3 MenuGrid::Slot(int slot, float cursor) const {
  const int column = slot % columns;
  const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * pitch;
  const float y = -(static_cast<float>(slot / columns) * kRowPitch + cursor);
  return {x, y, 0.0f};
}

float MenuGrid::RowsHeight(int count) const {
  // Rounds up, so a part-filled last row counts whole: 12 slots in 5 columns take 3 rows.
  const int rows = (count + columns - 1) / columns;
  return static_cast<float>(rows * static_cast<int>(kRowPitch));
}

}  // namespace shardsight::game
