// The square part of a photo that a level is made of: the centre, the part that matters most,
// or where the player moves it.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"

#include <span>
#include <vector>

namespace shardsight::maker {

// A square in a photo's pixels: its top-left corner and its side.
struct Square {
  double x = 0, y = 0, side = 0;
  bool operator==(const Square&) const = default;
};

// The largest square in the middle of the photo.
Square centre_square(const Image& photo);

// The largest square where the photo matters most: its faces above all, then what stands out
// of its colours (the distance of each region's colour from the photo's mean, in CIELAB), a
// little more towards the middle. `faces` in the photo's pixels.
Square important_square(const Image& photo, std::span<const Box> faces);

// The square inside the photo, no smaller than the least crop (a fifth of the photo's shorter
// side, and at least 32 pixels) nor larger than its shorter side; a square that overhangs is
// slid back in.
Square fitted_square(int photo_width, int photo_height, Square square);

// Boxes in the photo's pixels as boxes in the pixels of that square shrunk to `side` pixels.
std::vector<Box> boxes_in_square(std::span<const Box> boxes, const Square& square, int side);

}  // namespace shardsight::maker
