// Colour edges of a picture: where a flat low-poly picture needs its triangle edges.
#pragma once

#include "maker/Image.hpp"

#include <vector>

namespace shardsight::maker {

// Sobel strength on straight colour, taps `tap` pixels apart, one value a pixel (rows top
// first): 0 within `tap` of the border and wherever a tap is less than `opaque_level` opaque,
// faded by the least opaque tap elsewhere, so that an outline is not an edge of the colours.
std::vector<float> colour_edges(const Image& image, int tap, float opaque_level);

}  // namespace shardsight::maker
