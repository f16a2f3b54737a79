// Software rendering of flat-coloured triangles: previews, contact sheets and content checks.
#pragma once

#include "maker/Image.hpp"
#include "maker/LevelMesh.hpp"

#include <vector>

namespace shardsight::tools {

using namespace maker;  // the tool is built on the level maker

struct FlatTriangle {
  float x[3], y[3];  // output pixels, y down
  float r, g, b;     // sRGB, 0 to 1
};

// Opaque picture of the triangles over the background, antialiased by `supersample`² taps.
Image render_flat(const std::vector<FlatTriangle>& triangles, int width, int height,
                  Rgba background, int supersample = 3);

// The level as the camera shows it in the solution orientation (a half turn about y), fitted
// into a square of `size` pixels.
Image render_level(const LevelMesh& mesh, int size, Rgba background, int supersample = 3);

}  // namespace shardsight::tools
