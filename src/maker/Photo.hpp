// Photos as level pictures: a picture without transparency gets a square crop and a clean
// outline, and optionally only its subject where the background is plain.
#pragma once

#include "maker/Crop.hpp"
#include "maker/Image.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace shardsight::maker {

enum class Frame { RoundedSquare, Circle };

struct FrameOptions {
  Frame frame = Frame::RoundedSquare;
  bool subject_only = false;
  std::optional<Square> crop;  // the centre square when none; fitted into the photo
};

// The larger side of a framed photo: well above the polyizer's working size.
inline constexpr int kFramedSide = 1024;

// A picture with any transparent pixel keeps its outline (returned as it is). One without is
// cropped to its square (shrunk to at most kFramedSide) and given the frame's outline;
// subject_only then also clears the plain background that a flood fill from the border reaches
// (by colour distance), keeping the largest region left. Where the background is not plain, or
// no subject is left, the framed photo stays as it is (plain_background tells beforehand).
Image frame_picture(const Image& picture, const FrameOptions& options);

// Whether the picture's border is nearly all one colour, so that subject_only can take the
// subject out of it. False for a picture with transparency (it has its outline already).
bool plain_background(const Image& picture);

// RGBA8, straight alpha, rows top first (what a browser's getImageData and the decoders give).
// Throws MakerError when the bytes are not width × height × 4 or a side is not positive.
Image image_from_rgba8(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace shardsight::maker
