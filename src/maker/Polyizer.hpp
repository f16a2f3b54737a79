// Turns a picture into a flat low-poly picture of about a given number of triangles.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"

#include <cstdint>
#include <vector>

namespace shardsight::maker {

struct PolyizeOptions {
  int triangles = 400;     // the count to reach, within a few percent
  std::uint32_t seed = 1;  // jitter of the inner points
  int work_size = 384;     // the larger side of the framed picture, in working pixels
};

struct PolyTriangle {
  Vec2 p[3];        // working pixels, y down
  float colour[3];  // linear RGB
};

struct PolyPicture {
  std::vector<PolyTriangle> triangles;
  double spacing = 0;         // distance between points that reached the count, working pixels
  double colour_error = 0;    // RMS over the covered opaque pixels, in sRGB steps of 0 to 255
  double coverage = 0;        // share of the opaque pixels that some triangle covers
  int width = 0, height = 0;  // of the working picture
  Framing framing;            // from the working picture to the source picture
};

// Frames the picture by its alpha box, then searches the point spacing that gives the
// triangle count. Same picture and options, same result. Throws on a transparent picture.
PolyPicture polyize(const Image& source, const PolyizeOptions& options);

}  // namespace shardsight::maker
