// The desktop's readers of each kind of picture, behind decode_picture_file: each takes the file
// from its first byte and hands on the picture shrunk to the limits' larger side, with the turn
// its EXIF data asks for still to be made.
#pragma once

#include "engine/platform/desktop/PictureInput.hpp"
#include "engine/platform/desktop/PictureOrientation.hpp"
#include "maker/Image.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace shardsight::engine {

struct ReadPicture {
  maker::Image image;
  Orientation orientation = Orientation::Upright;
};

// Whether a file of these first bytes (twelve or more) is one libheif reads: HEIC, AVIF.
bool is_heif(std::span<const std::uint8_t> start);

ReadPicture read_png(PictureInput& input);
ReadPicture read_jpeg(PictureInput& input);
ReadPicture read_webp(PictureInput& input);
ReadPicture read_heif(PictureInput& input);
ReadPicture read_gif(PictureInput& input);

// Beyond these a file is more likely hostile than a photo (the largest cameras make ~200 MP).
inline constexpr long long kMaxPixels = 400'000'000;
inline constexpr int kMaxSide = 65'500;

// Throws TooLarge or Damaged for sizes no picture has.
void check_picture_size(unsigned long long width, unsigned long long height);

}  // namespace shardsight::engine
