// Framing photos: the square crop, outline mask with an anti-aliased edge, background removal.
#include "maker/Photo.hpp"

#include "maker/LevelLink.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace shardsight::maker {
namespace {

// Colours within this distance (RGB, 0 to 1) of the border's colour count as background.
constexpr float kBackgroundDistance = 0.15f;
// The share of border pixels that must be background for the background to be plain.
constexpr float kPlainShare = 0.9f;
// A subject smaller than this share of the square is noise, not a subject.
constexpr float kSmallestSubject = 0.02f;
// Corner radius of the rounded square, as a share of its side.
constexpr float kCornerShare = 0.18f;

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
  const float qx = std::abs(px) - (half - radius), qy = std::abs(py) - (half - radius);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
         radius;
}

void apply_frame(Image& square, Frame frame) {
  for (int y = 0; y < square.height(); ++y) {
    for (int x = 0; x < square.width(); ++x) {
      const float cover =
          std::clamp(0.5f - frame_distance(frame, square.width(), x, y), 0.0f, 1.0f);
      Rgba& p = square.at(x, y);
      p = {p.r * cover, p.g * cover, p.b * cover, p.a * cover};
    }
  }
}

std::vector<std::array<int, 2>> border_pixels(const Image& image) {
  std::vector<std::array<int, 2>> border;
  const int w = image.width(), h = image.height();
  for (int x = 0; x < w; ++x) border.push_back({x, 0}), border.push_back({x, h - 1});
  for (int y = 1; y < h - 1; ++y) border.push_back({0, y}), border.push_back({w - 1, y});
  return border;
}

// The border's median colour, channel by channel: a few stray pixels do not move it.
Rgba border_colour(const Image& image) {
  const auto border = border_pixels(image);
  std::array<std::vector<float>, 3> channels;
  for (const auto& [x, y] : border) {
    const Rgba& p = image.at(x, y);
    channels[0].push_back(p.r), channels[1].push_back(p.g), channels[2].push_back(p.b);
  }
  float median[3];
  for (int c = 0; c < 3; ++c) {
    auto middle = channels[c].begin() + channels[c].size() / 2;
    std::nth_element(channels[c].begin(), middle, channels[c].end());
    median[c] = *middle;
  }
  return {median[0], median[1], median[2], 1};
}

bool near(const Rgba& p, const Rgba& q) {
  const float dr = p.r - q.r, dg = p.g - q.g, db = p.b - q.b;
  return dr * dr + dg * dg + db * db <= kBackgroundDistance * kBackgroundDistance;
}

bool plain_border(const Image& opaque) {
  const Rgba colour = border_colour(opaque);
  const auto border = border_pixels(opaque);
  const auto plain = std::count_if(border.begin(), border.end(), [&](const auto& p) {
    return near(opaque.at(p[0], p[1]), colour);
  });
  return static_cast<float>(plain) >= kPlainShare * static_cast<float>(border.size());
}

// Labels 4-connected regions of pixels for which `inside` holds; returns the label of each
// pixel (-1 outside) and writes the size of each region.
std::vector<int> label_regions(int w, int h, const std::vector<bool>& inside,
                               std::vector<int>& sizes) {
  std::vector<int> label(inside.size(), -1);
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!inside[start] || label[start] >= 0) continue;
    const int id = static_cast<int>(sizes.size());
    sizes.push_back(0);
    label[start] = id;
    stack.push_back(start);
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      ++sizes[id];
      const int x = i % w, y = i / w;
      const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
      for (const auto& [nx, ny] : next) {
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
        const int j = ny * w + nx;
        if (!inside[j] || label[j] >= 0) continue;
        label[j] = id;
        stack.push_back(j);
      }
    }
  }
  return label;
}

// Clears the background the border reaches and every region but the largest; false (and the
// square untouched) when nothing worth keeping is left.
bool keep_subject(Image& square) {
  const int w = square.width(), h = square.height();
  const Rgba colour = border_colour(square);
  std::vector<bool> background_like(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) background_like[y * w + x] = near(square.at(x, y), colour);
  // The background is what of the background-like pixels connects to the border.
  std::vector<int> sizes;
  const std::vector<int> like = label_regions(w, h, background_like, sizes);
  std::vector<bool> from_border(sizes.size(), false);
  for (const auto& [x, y] : border_pixels(square))
    if (like[y * w + x] >= 0) from_border[like[y * w + x]] = true;
  std::vector<bool> subject_like(background_like.size());
  for (std::size_t i = 0; i < subject_like.size(); ++i)
    subject_like[i] = like[i] < 0 || !from_border[like[i]];
  sizes.clear();
  const std::vector<int> regions = label_regions(w, h, subject_like, sizes);
  if (sizes.empty()) return false;
  const int largest =
      static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  if (static_cast<float>(sizes[largest]) < kSmallestSubject * static_cast<float>(w * h))
    return false;
  for (int i = 0; i < w * h; ++i)
    if (regions[i] != largest) square.at(i % w, i / w) = {};
  return true;
}

}  // namespace

Image frame_picture(const Image& picture, const FrameOptions& options) {
  if (picture.width() == 0 || picture.height() == 0 || has_transparency(picture)) return picture;
  Image square =
      cut_square(picture, fitted_square(picture, options.crop.value_or(centre_square(picture))));
  if (options.subject_only && plain_border(square)) {
    Image subject = square;
    if (keep_subject(subject)) square = std::move(subject);
  }
  apply_frame(square, options.frame);
  return square;
}

bool plain_background(const Image& picture) {
  if (picture.width() == 0 || picture.height() == 0 || has_transparency(picture)) return false;
  return plain_border(cut_square(picture, centre_square(picture)));
}

Image image_from_rgba8(int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0) throw MakerError("the picture has no pixels");
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    throw MakerError("the picture's pixels do not match its size");
  Image image(width, height);
  const std::uint8_t* p = rgba.data();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x, p += 4) {
      const float a = p[3] / 255.0f;
      image.at(x, y) = {p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    }
  }
  return image;
}

}  // namespace shardsight::maker
