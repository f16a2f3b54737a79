// Pictures the player hands the desktop game (PNG and JPEG files), decoded small.
//
// Platform: desktop, through libpng and libjpeg. Memory stays bounded whatever the picture's
// size: JPEG decodes already scaled down by libjpeg, PNG a row at a time, both into a box-filtered
// picture, so the full-size picture is never held. A progressive JPEG is the exception libjpeg
// makes: it keeps the coefficients of the whole picture (about 3 bytes a pixel, up to 256 MB).
// A JPEG's EXIF orientation is not applied.
#pragma once

#include "maker/Image.hpp"

#include <string>

namespace shardsight::engine {

// Larger side at most max_side. Throws maker::MakerError with one line for a file that cannot be
// read, is not a PNG or JPEG picture, is cut short or damaged, or has no or absurd dimensions.
maker::Image decode_picture_file(const std::string& path, int max_side = 1024);

}  // namespace shardsight::engine
