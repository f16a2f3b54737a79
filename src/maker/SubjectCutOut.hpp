// The subject of a square photo taken out of its background, where the background is plain
// enough to tell from it: one colour, a gradient or a vignette, with soft shadows on it.
#pragma once

#include "maker/Image.hpp"

#include <optional>
#include <vector>

namespace shardsight::maker {

// How much of each pixel of the square is subject, 0 to 1 (rows top first, soft along the
// subject's edge); none where the background is busy, or no single subject stands out of it
// (too small, or filling nearly the whole square).
std::optional<std::vector<float>> subject_mask(const Image& square);

}  // namespace shardsight::maker
