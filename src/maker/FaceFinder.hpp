// Faces in a photo, found by a boosted cascade of multi-block LBP features (Zhang et al. 2007,
// "Face detection based on multi-block LBP representation"; the cascades of the Viola-Jones
// detector), so that a level can give a face the triangles that make it recognisable.
#pragma once

#include "maker/Geometry.hpp"
#include "maker/Image.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace shardsight::maker {

// A trained cascade: every stage's weak classifiers must sum to its threshold for a window to
// go on to the next stage; a window that passes them all shows a face.
struct FaceCascade {
  struct Feature {
    int x = 0, y = 0, w = 0, h = 0;  // the top-left block of a 3 × 3 grid of blocks
  };
  struct Weak {
    int feature = 0;
    std::array<std::uint32_t, 8> subset{};  // bit c set: LBP code c takes `inside`
    float inside = 0, outside = 0;
  };
  struct Stage {
    float threshold = 0;
    std::vector<Weak> weak;
  };
  int width = 0, height = 0;  // of the window the cascade was trained on
  std::vector<Feature> features;
  std::vector<Stage> stages;
};

// Throws MakerError naming the first fault: a window smaller than 3 pixels a side or larger
// than 256, a feature outside the window, a classifier naming no feature, no stage.
void check_cascade(const FaceCascade& cascade);

// The faces seen in the picture, in its pixels, largest first: windows the cascade accepts at
// every scale from its window up, grouped where several overlap. Faces smaller than an eighth
// of the picture's larger side are not looked for: they would get too few triangles to matter.
std::vector<Box> find_faces(const Image& picture, const FaceCascade& cascade);

}  // namespace shardsight::maker
