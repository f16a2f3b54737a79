// Measuring a flat picture against its working picture.
#include "maker/FlatFit.hpp"

#include <vector>

namespace shardsight::maker {

// Rasterises the triangles into a map of pixel owners, then compares each sufficiently opaque
// pixel with its owner's colour in sRGB. Where triangles share a pixel, the later one owns it.
void measure_fit(PolyPicture& picture, const Image& work, float opaque_level) {
  const int w = work.width(), h = work.height();
  std::vector<int> owner(static_cast<size_t>(w) * h, -1);
  for (std::size_t id = 0; id < picture.triangles.size(); ++id)
    raster(picture.triangles[id].p, w, h,
           [&](int x, int y) { owner[static_cast<size_t>(y) * w + x] = static_cast<int>(id); });
  double error = 0;
  long opaque = 0, covered = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = work.at(x, y);
      // With `opaque_level` above 0, this also keeps the division by alpha below from meeting
      // zero.
      if (p.a < opaque_level) continue;
      ++opaque;
      const int id = owner[static_cast<size_t>(y) * w + x];
      if (id < 0) continue;
      ++covered;
      const float straight[3] = {p.r / p.a, p.g / p.a, p.b / p.a};
      for (int c = 0; c < 3; ++c) {
        const double diff =
            255.0 * (std::min(1.0f, straight[c]) - linear_to_srgb(picture.triangles[id].colour[c]));
        error += diff * diff;
      }
    }
  }
  // Root mean square over channels: 10 levels off everywhere gives 10. Opaque pixels without a
  // triangle lower only the coverage.
  picture.colour_error = covered > 0 ? std::sqrt(error / (3.0 * covered)) : 0;
  picture.coverage = opaque > 0 ? static_cast<double>(covered) / opaque : 0;
}

}  // namespace shardsight::maker
