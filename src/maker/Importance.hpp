// How much each pixel of a picture matters to whoever looks at it: faces most, then colour
// edges, and the middle more than the corners.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"

#include <span>
#include <vector>

namespace shardsight::maker {

// How much a point belongs to the face a box holds: 1 inside the ellipse of the face (the box
// holds brows to chin; the ellipse takes in the forehead and the cheeks), falling smoothly to 0
// at half as far again.
float face_cover(const Box& face, double x, double y);

// One weight a pixel (rows top first), 1 for a flat pixel at the middle, up to about 10 on a
// strong edge inside a face; 0 where the picture is transparent. `faces` are boxes in the
// picture's pixels.
std::vector<float> importance_map(const Image& picture, std::span<const Box> faces);

}  // namespace shardsight::maker
