// Framing and sampling of premultiplied pictures.
#include "maker/Image.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {

// Crops and resamples pictures by bilinear interpolation, and converts single channel values
// between sRGB and linear light. A crop starts from the box that alpha_box finds; framing turns it
// into a scale, a centre and an output size, and frame fills each output pixel with averaged calls
// to sample. Neighbours outside the picture are skipped without rescaling the other weights, so
// samples fade out at the border: at x = 0, column 0 counts only half.
Rgba Image::sample(float x, float y) const {
  const float fx = x - 0.5f;
  const float fy = y - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  Rgba out;
  const int xs[2] = {x0, x0 + 1};
  const int ys[2] = {y0, y0 + 1};
  const float wx[2] = {1 - tx, tx};
  const float wy[2] = {1 - ty, ty};
  for (int j = 0; j < 2; ++j) {
    if (ys[j] < 0 || ys[j] >= height_) continue;
    for (int i = 0; i < 2; ++i) {
      if (xs[i] < 0 || xs[i] >= width_) continue;
      const float w = wx[i] * wy[j];
      out.add(at(xs[i], ys[j]), w);
    }
  }
  return out;
}

PixelBox alpha_box(const Image& image, float threshold) {
  // Starts inside out, so the first matching pixel sets all four sides; with no match it stays so
  // and the zero box is returned.
  PixelBox box{image.width(), image.height(), 0, 0};
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.at(x, y).a < threshold) continue;
      box.x0 = std::min(box.x0, x);
      box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x + 1);
      box.y1 = std::max(box.y1, y + 1);
    }
  }
  if (box.x1 <= box.x0 || box.y1 <= box.y0) return {};
  return box;
}

Framing framing(const PixelBox& box, int inner, int margin) {
  Framing f;
  const int longest = std::max(box.width(), box.height());
  // Needs a non-empty box and a positive inner. A 200 by 100 box with inner 50 and margin 2 gives
  // step 4 and an output of 54 by 29.
  f.step = static_cast<float>(longest) / static_cast<float>(inner);
  f.width = static_cast<int>(std::lround(box.width() / f.step)) + 2 * margin;
  f.height = static_cast<int>(std::lround(box.height() / f.step)) + 2 * margin;
  f.cx = box.x0 + box.width() * 0.5f;
  f.cy = box.y0 + box.height() * 0.5f;
  return f;
}

Image frame(const Image& image, const PixelBox& box, int inner, int margin) {
  const Framing f = framing(box, inner, margin);
  const float step = f.step, cx = f.cx, cy = f.cy;
  const int out_w = f.width, out_h = f.height;
  // Shrinking averages a few bilinear taps per output pixel; enlarging needs only one.
  const int taps = std::max(1, static_cast<int>(std::ceil(step)));
  const float weight = 1.0f / static_cast<float>(taps * taps);
  Image out(out_w, out_h);
  for (int y = 0; y < out_h; ++y) {
    for (int x = 0; x < out_w; ++x) {
      Rgba sum;
      for (int j = 0; j < taps; ++j) {
        for (int i = 0; i < taps; ++i) {
          // Offsets run from the output's centre, the same mapping as Framing::to_source, so the
          // two must change together. A step of 2.5 takes 3 taps a side, at 1/6, 1/2 and 5/6 of
          // the pixel.
          const float ox = x + (i + 0.5f) / taps - out_w * 0.5f;
          const float oy = y + (j + 0.5f) / taps - out_h * 0.5f;
          sum.add(image.sample(cx + ox * step, cy + oy * step), weight);
        }
      }
      out.at(x, y) = sum;
    }
  }
  return out;
}

float srgb_to_linear(float v) {
  return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float v) {
  // Negative values take the straight part, so pow never gets a negative base.
  return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

}  // namespace shardsight::maker
