// The way up of a photo: the EXIF orientation a camera or phone records instead of turning the
// pixels, read with libexif and applied to the decoded picture.
#pragma once

#include "maker/Image.hpp"

#include <cstdint>
#include <span>

namespace shardsight::engine {

// The values of the EXIF orientation tag: how the stored pixels are to be turned to stand up.
enum class Orientation {
  Upright = 1,
  MirroredLeftRight = 2,
  UpsideDown = 3,
  MirroredTopBottom = 4,
  Transposed = 5,   // mirrored about the top-left to bottom-right diagonal
  TurnRight = 6,    // a quarter turn clockwise
  Transversed = 7,  // mirrored about the other diagonal
  TurnLeft = 8,     // a quarter turn counter-clockwise
};

// What an EXIF block records ("Exif\0\0" and a TIFF header, or the TIFF header alone); Upright
// when it records nothing or cannot be read: a picture is not refused for its metadata.
Orientation exif_orientation(std::span<const std::uint8_t> exif);

// The picture turned and mirrored as `orientation` asks, standing up.
maker::Image stand_upright(const maker::Image& picture, Orientation orientation);

}  // namespace shardsight::engine
