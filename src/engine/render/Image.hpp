// An RGBA8 picture in memory, rows from the top.
#pragma once

#include "engine/math/Types.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace shardsight::engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4, top row first

  Image() = default;
  Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

  bool empty() const { return width == 0 || height == 0; }
  // (x, y) from the top-left corner.
  Color at(int x, int y) const;
  void set(int x, int y, Color c);

  // Throws with the path and the reason when the file cannot be written or read.
  void save_png(const std::string& path) const;
  static Image load_png(const std::string& path);
  static Image decode_png(const std::uint8_t* data, std::size_t size, const std::string& what);
};

}  // namespace shardsight::engine
