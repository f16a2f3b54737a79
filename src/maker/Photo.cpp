// Framing photos: the square crop, outline mask with an anti-aliased edge, background removal.
#include "maker/Photo.hpp"

#include "maker/LevelLink.hpp"
#include "maker/SubjectCutOut.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace shardsight::maker {
namespace {

// Corner radius of the rounded square, as a share of its side.
constexpr float kCornerShare = 0.18f;

// One pixel below full alpha is enough. The three framing functions all branch on this answer, so
// the boxes and the picture stay in step.
bool has_transparency(const Image& picture) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.at(x, y).a < 1.0f) return true;
  return false;
}

// The square cut out, each output pixel the mean of the source pixels it covers.
Image cut_square(const Image& picture, const Square& square) {
  const int side = static_cast<int>(square.side);
  const int out = std::min(side, kFramedSide);
  const int x0 = static_cast<int>(square.x), y0 = static_cast<int>(square.y);
  // The first source column or row of output pixel i. Neighbours share an edge, so the source
  // boxes leave no gap and no overlap: with side 2500 and out 1024 the edges run 0, 2, 4, 7,
  // giving boxes of 2, 2 and 3 pixels. The product is taken in 64 bits so that a large side cannot
  // overflow it.
  auto edge = [&](int i) { return static_cast<int>(static_cast<long long>(i) * side / out); };
  Image cut(out, out);
  for (int y = 0; y < out; ++y) {
    for (int x = 0; x < out; ++x) {
      Rgba sum;
      const int sx0 = edge(x), sx1 = std::max(edge(x + 1), sx0 + 1);
      const int sy0 = edge(y), sy1 = std::max(edge(y + 1), sy0 + 1);
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) {
          sum.add(picture.at(x0 + sx, y0 + sy));
        }
      }
      const float n = static_cast<float>((sx1 - sx0) * (sy1 - sy0));
      cut.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
    }
  }
  return cut;
}

// Signed distance in pixels from a pixel centre to the frame's edge, negative inside.
float frame_distance(Frame frame, int side, int x, int y) {
  const float half = side * 0.5f;
  const float px = x + 0.5f - half, py = y + 0.5f - half;
  if (frame == Frame::Circle) return std::hypot(px, py) - half;
  const float radius = side * kCornerShare;
  // Offsets from the centre of the nearest corner's arc. Both are positive only in a corner, where
  // the distance is measured to the arc; elsewhere the larger one decides. With side 100 the
  // radius is 18 and the arc centre lies 32 from the middle: pixel (99, 50) has qx 17.5 and comes
  // out at -0.5, pixel (99, 99) at about 6.7.
  const float qx = std::abs(px) - (half - radius), qy = std::abs(py) - (half - radius);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
         radius;
}

void apply_frame(Image& square, Frame frame) {
  for (int y = 0; y < square.height(); ++y) {
    for (int x = 0; x < square.width(); ++x) {
      // A ramp one pixel wide across the edge: full cover at a distance of -0.5 or less, none from
      // 0.5 on.
      const float cover =
          std::clamp(0.5f - frame_distance(frame, square.width(), x, y), 0.0f, 1.0f);
      Rgba& p = square.at(x, y);
      // Colour is premultiplied, so it is scaled together with alpha; scaling alpha alone would
      // brighten the rim.
      p = {p.r * cover, p.g * cover, p.b * cover, p.a * cover};
    }
  }
}

}  // namespace

Image frame_picture(const Image& picture, const FrameOptions& options) {
  // This comes before any cropping, so an empty picture never reaches the square arithmetic.
  if (picture.width() == 0 || picture.height() == 0 || has_transparency(picture)) return picture;
  Image square = cut_square(picture, fitted_square(picture.width(), picture.height(),
                                                   options.crop.value_or(centre_square(picture))));
  if (options.subject_only) {
    // The mask is taken before the outline is applied, because it models the background from the
    // square's border, and corners already cleared would read as black there. With no mask the
    // square goes on unchanged.
    if (const auto mask = subject_mask(square)) {
      for (int y = 0; y < square.height(); ++y)
        for (int x = 0; x < square.width(); ++x) {
          const float m = (*mask)[static_cast<std::size_t>(y) * square.width() + x];
          Rgba& p = square.at(x, y);
          p = {p.r * m, p.g * m, p.b * m, p.a * m};
        }
    }
  }
  apply_frame(square, options.frame);
  return square;
}

std::vector<Box> framed_boxes(const Image& picture, const FrameOptions& options,
                              std::span<const Box> boxes) {
  // The same test as in frame_picture: where that returns the picture untouched, its boxes must
  // not move either.
  if (picture.width() == 0 || picture.height() == 0 || has_transparency(picture))
    return {boxes.begin(), boxes.end()};
  const Square square = fitted_square(picture.width(), picture.height(),
                                      options.crop.value_or(centre_square(picture)));
  // The square and the output side repeat those of frame_picture and cut_square; a change to one
  // must be made in the other, or the boxes drift off the faces.
  return boxes_in_square(boxes, square, std::min(static_cast<int>(square.side), kFramedSide));
}

bool subject_separable(const Image& picture, const std::optional<Square>& crop) {
  if (picture.width() == 0 || picture.height() == 0 || has_transparency(picture)) return false;
  // This does the full work of the cut-out on the same square as frame_picture and keeps only
  // whether a mask came back.
  return subject_mask(cut_square(picture, fitted_square(picture.width(), picture.height(),
                                                        crop.value_or(centre_square(picture)))))
      .has_value();
}

Image image_from_rgba8(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0) throw MakerError("the picture has no pixels");
  // Each factor is widened before multiplying, so the expected size is not computed in int.
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    throw MakerError("the picture's pixels do not match its size");
  Image image(width, height);
  const std::uint8_t* p = rgba.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      const float a = p[3] / 255.0f;
      // Straight alpha becomes premultiplied: bytes 255, 0, 0, 51 give red 0.2 and alpha 0.2.
      image.at(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    }
  }
  return image;
}

}  // namespace shardsight::maker
