// An RGBA8 picture in memory.
#include "engine/render/Image.hpp"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace shardsight::engine {

Color Image::at(int x, int y) const {
  // Rows follow each other without padding: at width 10, (3, 2) is pixel 23 and starts at byte 92.
  // The coordinates must lie inside the picture.
  const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  return Color{p[0], p[1], p[2], p[3]} / 255.0f;
}

void Image::set(int x, int y, Color c) {
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
  for (int i = 0; i < 4; ++i) {
    // Adding 0.5 rounds to nearest where the cast would cut off: 0.5 gives 127.5, then 128. The
    // clamp keeps the result within a byte.
    p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
}

void Image::save_png(const std::string& path) const {
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
    throw std::runtime_error("cannot write PNG " + path);
  }
}

Image Image::decode_png(const std::uint8_t* data, std::size_t size, const std::string& what) {
  int w = 0, h = 0, channels = 0;
  // The 4 asks for RGBA whatever the file holds, matching the size of `image.pixels`. The pointer
  // frees stb's buffer on every way out, including a throw.
  std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
      stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4), stbi_image_free);
  if (!decoded) throw std::runtime_error("cannot decode " + what + ": " + stbi_failure_reason());
  Image image(w, h);
  std::copy_n(decoded.get(), image.pixels.size(), image.pixels.begin());
  return image;
}

Image Image::load_png(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  return decode_png(bytes.data(), bytes.size(), path);
}

}  // namespace shardsight::engine
