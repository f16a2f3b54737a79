// Photos as level pictures: a picture without transparency gets a square crop and a clean
// outline, and optionally only its subject where the background is plain.
#pragma once

#include "maker/Crop.hpp"
#include "maker/Image.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace shardsight::maker {

enum class Frame { RoundedSquare, Circle };

struct FrameOptions {
  Frame frame = Frame::RoundedSquare;
  bool subject_only = false;
  std::optional<Square> crop = {};  // the centre square when none; fitted into the photo
};

// The larger side of a framed photo: well above the polyizer's working size.
inline constexpr int kFramedSide = 1024;

// A picture with any transparent pixel keeps its outline (returned as it is). One without is
// cropped to its square (shrunk to at most kFramedSide) and given the frame's outline;
// subject_only then also clears the plain background around the subject (SubjectCutOut.hpp).
// Where no subject can be told from the background, the framed photo stays whole
// (subject_separable tells beforehand).
Image frame_picture(const Image& picture, const FrameOptions& options);

// Boxes in the picture's pixels (its faces) where they lie in frame_picture's result.
std::vector<Box> framed_boxes(const Image& picture, const FrameOptions& options,
                              std::span<const Box> boxes);

// Whether subject_only can take a subject out of that square of the photo (the centre square
// when none). False for a picture with transparency: it has its outline already.
bool subject_separable(const Image& picture, const std::optional<Square>& crop = std::nullopt);

// RGBA8, straight alpha, rows top first (what a browser's getImageData and the decoders give).
// Throws MakerError when the bytes are not width × height × 4 or a side is not positive.
Image image_from_rgba8(int width, int height, std::span<const std::uint8_t> rgba);

}  // namespace shardsight::maker
