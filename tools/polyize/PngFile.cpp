// PNG reading and writing through stb.
#include "polyize/PngFile.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace shardsight::tools {

// Converts between PNG files, whose alpha is straight, and the maker's premultiplied float
// pictures. load_png multiplies colour by alpha, and save_png divides it out again. Both throw
// with the path when stb reports failure.
Image load_png(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The 4 makes stb deliver four channels whatever the file holds, and the deleter frees its
  // buffer on every way out.
  std::unique_ptr<unsigned char, void (*)(void*)> data(
      stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
  if (!data)
    throw std::runtime_error(path + ": cannot read the picture (" + stbi_failure_reason() + ")");
  Image image(w, h);
  const unsigned char* p = data.get();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, p += 4) {
      const float a = p[3] / 255.0f;
      image.at(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    }
  }
  return image;
}

void save_png(const Image& image, const std::string& path) {
  // Stops at the first pixel that is not fully opaque; one is enough to need the alpha channel.
  bool opaque = true;
  for (int y = 0; y < image.height() && opaque; ++y)
    for (int x = 0; x < image.width() && opaque; ++x) opaque = image.at(x, y).a >= 1.0f;
  const int channels = opaque ? 3 : 4;
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<size_t>(image.width()) * image.height() * channels);
  auto byte = [](float v) {
    // Clamping first keeps the result within a byte, and rounding takes 0.5 to 128 rather than
    // 127.
    return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      // A fully transparent pixel has no colour to recover, so it is written as black instead of
      // dividing by zero.
      const float inv = p.a > 0 ? 1.0f / p.a : 0.0f;
      bytes.push_back(byte(p.r * inv));
      bytes.push_back(byte(p.g * inv));
      bytes.push_back(byte(p.b * inv));
      if (channels == 4) bytes.push_back(byte(p.a));
    }
  }
  if (!stbi_write_png(path.c_str(), image.width(), image.height(), channels, bytes.data(),
                      image.width() * channels))
    throw std::runtime_error(path + ": cannot write the picture");
}

}  // namespace shardsight::tools
