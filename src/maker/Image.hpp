// A picture in premultiplied RGBA floats, the working form of every source image.
#pragma once

#include "maker/Geometry.hpp"

#include <vector>

namespace shardsight::maker {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;

  // Accumulates `p` scaled by `weight`, as every filter sums its taps.
  void add(const Rgba& p, float weight = 1.0f) {
    r += p.r * weight;
    g += p.g * weight;
    b += p.b * weight;
    a += p.a * weight;
  }
};

class Image {
 public:
  Image() = default;
  Image(int width, int height) : width_(width), height_(height), pixels_(width * height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  Rgba& at(int x, int y) { return pixels_[y * width_ + x]; }
  const Rgba& at(int x, int y) const { return pixels_[y * width_ + x]; }

  // Bilinear sample at a continuous position (pixel centres at integer + 0.5); transparent
  // outside the picture.
  Rgba sample(float x, float y) const;
  float alpha_at(float x, float y) const { return sample(x, y).a; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> pixels_;
};

// The smallest box of pixels whose alpha reaches the threshold: {x0, y0, x1, y1}, x1 and y1
// excluded; all zero for a transparent picture.
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width() const { return x1 - x0; }
  int height() const { return y1 - y0; }
};
PixelBox alpha_box(const Image& image, float threshold);

// Where `frame` puts a box: the size of its output, and which source point each output point
// shows (continuous pixel positions, y down).
struct Framing {
  float step = 1;        // source pixels per output pixel
  float cx = 0, cy = 0;  // the box's centre in the source
  int width = 0, height = 0;

  Vec2 to_source(Vec2 out) const {
    return {cx + (out.x - width * 0.5) * step, cy + (out.y - height * 0.5) * step};
  }
  Vec2 to_output(Vec2 source) const {
    return {(source.x - cx) / step + width * 0.5, (source.y - cy) / step + height * 0.5};
  }
};
Framing framing(const PixelBox& box, int inner, int margin);

// The box cut out and resampled so that its larger side spans `inner` pixels, surrounded by
// `margin` transparent pixels on every side.
Image frame(const Image& image, const PixelBox& box, int inner, int margin);

// sRGB transfer curve, both ways, on values from 0 to 1.
float srgb_to_linear(float v);
float linear_to_srgb(float v);

}  // namespace shardsight::maker
