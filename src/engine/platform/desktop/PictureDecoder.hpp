// Pictures the player hands the desktop game (PNG, JPEG, WebP, HEIC and AVIF, GIF), decoded small
// and standing up.
//
// Platform: desktop, through libpng, libjpeg, libwebp, libheif, giflib and libexif. Memory stays
// bounded whatever the picture's size: JPEG and WebP decode already scaled down by their library,
// PNG and GIF a row at a time, all into a box-filtered picture, so the full-size picture is never
// held. The exceptions are the libraries' own: a progressive JPEG keeps the coefficients of the
// whole picture (about 3 bytes a pixel, up to 256 MB), a lossless WebP its pixels (up to 64 MP),
// and libheif decodes at full size (up to 60 MP). Time is bounded too (PictureLimits): a file is
// read forward only and never waited for without end, so a FIFO or a pipe reads like a file. A
// picture's EXIF orientation is applied.
#pragma once

#include "engine/platform/desktop/PictureInput.hpp"
#include "maker/Image.hpp"

#include <string>

namespace shardsight::engine {

// Larger side at most limits.max_side. Throws RefusedError with one line for a file that cannot
// be read, is no picture of a kind above, is cut short or damaged, has no or absurd dimensions,
// or takes beyond the limits.
maker::Image decode_picture_file(const std::string& path, const PictureLimits& limits = {});

}  // namespace shardsight::engine
