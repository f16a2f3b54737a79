// Turns a picture into a flat low-poly picture by greedy insertion: each new point goes where
// the flat picture so far is furthest from the picture, weighted by what matters to the eye.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"
#include "maker/Polyizer.hpp"

#include <cstdint>
#include <vector>

namespace shardsight::maker {

struct RefineOptions {
  int triangles = 400;          // the count to reach: the result has this many, or one more
  std::uint32_t seed = 1;       // jitter of the few points that start the search
  int work_size = 384;          // the larger side of the framed picture, in working pixels
  std::vector<Box> faces = {};  // where the picture shows faces, in its own pixels
};

// Frames the picture by its alpha box like `polyize`, and gives each triangle the mean of its
// pixels in sRGB, as the eye averages a region. Same picture and options, same result. Throws
// on a transparent picture.
PolyPicture polyize_by_error(const Image& source, const RefineOptions& options);

}  // namespace shardsight::maker
