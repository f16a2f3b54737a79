// A picture the renderer can sample: pixels on the CPU, its GPU copy made lazily by the back end.
#pragma once

#include "engine/render/Image.hpp"

#include <cstdint>
#include <string>

namespace shardsight::engine {

// How a texture is read between its pixels: blended (pictures), or each pixel a sharp square
// (a code to scan, whose modules must keep their edges however it is scaled).
enum class Sampling { Smooth, Sharp };

class Texture {
 public:
  Texture(Image image, std::string name, Sampling sampling = Sampling::Smooth)
      : image_(std::move(image)), name_(std::move(name)), sampling_(sampling), id_(next_id()) {}

  const Image& image() const { return image_; }
  int width() const { return image_.width; }
  int height() const { return image_.height; }
  const std::string& name() const { return name_; }
  Sampling sampling() const { return sampling_; }

  // Unique for the run, so that a back end's cache never mistakes a new texture for a freed one.
  std::uint64_t id() const { return id_; }
  // Bumped when the pixels change, so that the back end uploads them again.
  std::uint64_t revision() const { return revision_; }
  void replace(Image image) {
    image_ = std::move(image);
    ++revision_;
  }

 private:
  Image image_;
  std::string name_;
  Sampling sampling_;
  std::uint64_t id_;
  std::uint64_t revision_ = 0;

  static std::uint64_t next_id() {
    static std::uint64_t counter = 0;
    return ++counter;
  }
};

}  // namespace shardsight::engine
