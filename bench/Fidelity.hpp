// How close a flat picture comes to the photo crop it was made from: SSIM and PSNR inside the
// frame, the colour error, and the colour statistics the eye compares first.
#pragma once

#include "maker/Image.hpp"

namespace shardsight::bench {

struct Fidelity {
  double ssim = 0;        // mean SSIM of the luma (8 bits), Gaussian window of σ 1.5
  double psnr = 0;        // dB, over the sRGB channels
  double delta_e = 0;     // mean CIE76 ΔE*ab
  double saturation = 0;  // mean chroma C*ab of the picture over the crop's
  double contrast = 0;    // standard deviation of L* of the picture over the crop's
};

// Both pictures the same size, premultiplied; the frame is where the crop is at least half
// opaque. `made` is opaque (a rendering over any background).
Fidelity compare(const maker::Image& crop, const maker::Image& made);

}  // namespace shardsight::bench
