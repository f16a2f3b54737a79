// A flat picture's colours kept as lively as its photo's: flat triangles average away the
// variation inside them, so the picture as a whole comes out greyer and flatter than the photo;
// and a dark photo's outline lifted, so that it stands out on a dark background.
#pragma once

#include "maker/Image.hpp"
#include "maker/Polyizer.hpp"

namespace shardsight::maker {

// What the eye compares first between two pictures of the same thing.
struct ColourStats {
  double lightness = 0;  // mean L*
  double contrast = 0;   // standard deviation of L*
  double chroma = 0;     // mean C*ab: how saturated
};

// Over the pixels at least half opaque (every third one of every third row).
ColourStats pixel_stats(const Image& picture);
// Over the triangles, each by its area.
ColourStats triangle_stats(const PolyPicture& picture);

// Stretches the triangles' lightness about its mean and their chroma, by at most a third, so
// that their contrast and saturation become the photo's.
void match_colour(PolyPicture& picture, const ColourStats& photo);

// A photo whose mean L* is below this is a dark one: its shards would vanish on a dark theme.
inline constexpr double kDarkLightness = 38;

// The relative luminance a dark picture's outline is lifted to: 3:1 against the game's dark
// backgrounds and its light ones alike (content/themes.json).
inline constexpr double kOutlineLuminance = 0.235;

// The mean relative luminance along the picture's outline: of the triangles with an edge that
// no other triangle shares, each by that edge's length.
double outline_luminance(const PolyPicture& picture);

// Where the outline is much darker than kOutlineLuminance (less than 2:1 against the lightest
// dark background), lifts the lightness of every colour by one tone curve (the blacks raised,
// the middle tones brightened, white kept; chroma kept) until it is not darker at all. A photo with
// a dark frame around a bright middle stays as it is. True when it lifted.
bool lift_dark_outline(PolyPicture& picture);

}  // namespace shardsight::maker
