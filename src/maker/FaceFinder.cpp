// The cascade runs on a grey copy of the picture shrunk so that the window spans an eighth of
// its larger side, then on ever smaller copies (a pyramid), over integral images; overlapping
// windows that the cascade accepts are grouped and only groups of several count.
#include "maker/FaceFinder.hpp"

#include "maker/LevelLink.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace shardsight::maker {
namespace {

// Each copy of the pyramid is this much smaller than the one before.
constexpr double kScaleStep = 1.25;
// Windows accepted in a group: fewer is a false alarm.
constexpr int kLeastNeighbours = 3;
// The window's share of the picture's larger side in the largest copy.
constexpr double kSmallestFace = 0.12;

// The integral of a grey picture of whole numbers 0 to 255.
class Integral {
 public:
  Integral(const std::vector<float>& grey, int w, int h)
      : w_(w), h_(h), sums_(static_cast<std::size_t>(w + 1) * (h + 1), 0) {
    for (int y = 0; y < h; ++y) {
      std::int64_t row = 0;
      for (int x = 0; x < w; ++x) {
        row += static_cast<std::int64_t>(std::lround(grey[static_cast<std::size_t>(y) * w + x]));
        sums_[static_cast<std::size_t>(y + 1) * (w + 1) + x + 1] =
            sums_[static_cast<std::size_t>(y) * (w + 1) + x + 1] + row;
      }
    }
  }
  int width() const { return w_; }
  int height() const { return h_; }
  // The sum of the pixels left of x and above y.
  std::int64_t at(int x, int y) const { return sums_[static_cast<std::size_t>(y) * (w_ + 1) + x]; }

 private:
  int w_, h_;
  std::vector<std::int64_t> sums_;
};

// The LBP code of the feature's nine blocks at (x, y): a bit for each outer block, clockwise
// from the top-left one as the highest, set where the block's sum is at least the centre's.
// The nine sums come from the sixteen corners of the grid.
int lbp_code(const Integral& sums, const FaceCascade::Feature& f, int x, int y) {
  std::int64_t corner[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) corner[j][i] = sums.at(x + f.x + i * f.w, y + f.y + j * f.h);
  auto block = [&](int bx, int by) {
    return corner[by + 1][bx + 1] - corner[by + 1][bx] - corner[by][bx + 1] + corner[by][bx];
  };
  const std::int64_t centre = block(1, 1);
  static constexpr int kAround[8][2] = {{0, 0}, {1, 0}, {2, 0}, {2, 1},
                                        {2, 2}, {1, 2}, {0, 2}, {0, 1}};
  int code = 0;
  for (const auto& [bx, by] : kAround) code = (code << 1) | (block(bx, by) >= centre ? 1 : 0);
  return code;
}

bool accepts(const FaceCascade& cascade, const Integral& sums, int x, int y) {
  for (const FaceCascade::Stage& stage : cascade.stages) {
    float sum = 0;
    for (const FaceCascade::Weak& weak : stage.weak) {
      const int code = lbp_code(sums, cascade.features[weak.feature], x, y);
      sum += (weak.subset[code >> 5] >> (code & 31)) & 1u ? weak.inside : weak.outside;
    }
    if (sum < stage.threshold) return false;
  }
  return true;
}

// Luma of the straight sRGB colour, 0 to 255, box-averaged down to w × h.
std::vector<float> grey_copy(const Image& picture, int w, int h) {
  std::vector<float> grey(static_cast<std::size_t>(w) * h, 0.0f);
  std::vector<float> count(grey.size(), 0.0f);
  const double sx = static_cast<double>(w) / picture.width();
  const double sy = static_cast<double>(h) / picture.height();
  for (int y = 0; y < picture.height(); ++y) {
    const int gy = std::min(h - 1, static_cast<int>(y * sy));
    for (int x = 0; x < picture.width(); ++x) {
      const Rgba& p = picture.at(x, y);
      const std::size_t i =
          static_cast<std::size_t>(gy) * w + std::min(w - 1, static_cast<int>(x * sx));
      // Premultiplied over black: a transparent pixel is dark, as a cut-out's surround.
      grey[i] += 255.0f * std::min(1.0f, 0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
      count[i] += 1.0f;
    }
  }
  for (std::size_t i = 0; i < grey.size(); ++i)
    if (count[i] > 0) grey[i] /= count[i];
  return grey;
}

// A grey picture resampled to nw × nh, bilinearly.
std::vector<float> shrink(const std::vector<float>& grey, int w, int h, int nw, int nh) {
  std::vector<float> out(static_cast<std::size_t>(nw) * nh);
  const double fx = static_cast<double>(w) / nw, fy = static_cast<double>(h) / nh;
  for (int y = 0; y < nh; ++y) {
    const double sy = std::clamp((y + 0.5) * fy - 0.5, 0.0, h - 1.0);
    const int y0 = static_cast<int>(sy), y1 = std::min(h - 1, y0 + 1);
    const double ty = sy - y0;
    for (int x = 0; x < nw; ++x) {
      const double sx = std::clamp((x + 0.5) * fx - 0.5, 0.0, w - 1.0);
      const int x0 = static_cast<int>(sx), x1 = std::min(w - 1, x0 + 1);
      const double tx = sx - x0;
      const auto at = [&](int px, int py) { return grey[static_cast<std::size_t>(py) * w + px]; };
      out[static_cast<std::size_t>(y) * nw + x] =
          static_cast<float>((at(x0, y0) * (1 - tx) + at(x1, y0) * tx) * (1 - ty) +
                             (at(x0, y1) * (1 - tx) + at(x1, y1) * tx) * ty);
    }
  }
  return out;
}

bool similar(const Box& a, const Box& b) {
  const double delta =
      0.2 * (std::min(a.width(), b.width()) + std::min(a.height(), b.height())) * 0.5;
  return std::abs(a.x0 - b.x0) <= delta && std::abs(a.y0 - b.y0) <= delta &&
         std::abs(a.x1 - b.x1) <= delta && std::abs(a.y1 - b.y1) <= delta;
}

// Windows that overlap closely form a group; each group of at least kLeastNeighbours becomes
// its mean window, and a group inside a larger one goes.
std::vector<Box> group(const std::vector<Box>& found) {
  std::vector<int> parent(found.size());
  std::iota(parent.begin(), parent.end(), 0);
  auto root = [&](int i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (std::size_t i = 0; i < found.size(); ++i)
    for (std::size_t j = i + 1; j < found.size(); ++j)
      if (similar(found[i], found[j]))
        parent[root(static_cast<int>(i))] = root(static_cast<int>(j));
  std::vector<Box> sums(found.size());
  std::vector<int> counts(found.size(), 0);
  for (std::size_t i = 0; i < found.size(); ++i) {
    const int r = root(static_cast<int>(i));
    sums[r].x0 += found[i].x0, sums[r].y0 += found[i].y0;
    sums[r].x1 += found[i].x1, sums[r].y1 += found[i].y1;
    ++counts[r];
  }
  std::vector<Box> groups;
  for (std::size_t r = 0; r < found.size(); ++r) {
    if (counts[r] < kLeastNeighbours) continue;
    const double n = counts[r];
    groups.push_back({sums[r].x0 / n, sums[r].y0 / n, sums[r].x1 / n, sums[r].y1 / n});
  }
  std::sort(groups.begin(), groups.end(), [](const Box& a, const Box& b) {
    return a.width() * a.height() > b.width() * b.height();
  });
  std::vector<Box> kept;
  for (const Box& g : groups) {
    const double cx = (g.x0 + g.x1) * 0.5, cy = (g.y0 + g.y1) * 0.5;
    const bool inside = std::any_of(kept.begin(), kept.end(), [&](const Box& k) {
      return cx > k.x0 && cx < k.x1 && cy > k.y0 && cy < k.y1;
    });
    if (!inside) kept.push_back(g);
  }
  return kept;
}

}  // namespace

void check_cascade(const FaceCascade& cascade) {
  if (cascade.width < 3 || cascade.height < 3 || cascade.width > 256 || cascade.height > 256)
    throw MakerError("the face cascade's window is " + std::to_string(cascade.width) + " x " +
                     std::to_string(cascade.height) + " pixels");
  for (std::size_t i = 0; i < cascade.features.size(); ++i) {
    const FaceCascade::Feature& f = cascade.features[i];
    if (f.x < 0 || f.y < 0 || f.w < 1 || f.h < 1 || f.x + 3 * f.w > cascade.width ||
        f.y + 3 * f.h > cascade.height)
      throw MakerError("face cascade feature " + std::to_string(i) + " lies outside its window");
  }
  if (cascade.stages.empty()) throw MakerError("the face cascade has no stages");
  for (const FaceCascade::Stage& stage : cascade.stages)
    for (const FaceCascade::Weak& weak : stage.weak)
      if (weak.feature < 0 || static_cast<std::size_t>(weak.feature) >= cascade.features.size())
        throw MakerError("a face cascade classifier names feature " + std::to_string(weak.feature) +
                         " of " + std::to_string(cascade.features.size()));
}

std::vector<Box> find_faces(const Image& picture, const FaceCascade& cascade) {
  const int longest = std::max(picture.width(), picture.height());
  if (longest == 0 || cascade.stages.empty()) return {};
  const double base = std::min(1.0, cascade.width / (kSmallestFace * longest));
  int w = std::max(1, static_cast<int>(std::lround(picture.width() * base)));
  int h = std::max(1, static_cast<int>(std::lround(picture.height() * base)));
  std::vector<float> grey = grey_copy(picture, w, h);
  std::vector<Box> found;
  for (double scale = base; w >= cascade.width && h >= cascade.height;) {
    const Integral sums(grey, w, h);
    // Large copies step two pixels at a time, as a window's neighbours see the same face there.
    const int step = std::max(w, h) > 4 * std::max(cascade.width, cascade.height) ? 2 : 1;
    for (int y = 0; y + cascade.height <= h; y += step)
      for (int x = 0; x + cascade.width <= w; x += step)
        if (accepts(cascade, sums, x, y))
          found.push_back(
              {x / scale, y / scale, (x + cascade.width) / scale, (y + cascade.height) / scale});
    const int nw = static_cast<int>(w / kScaleStep), nh = static_cast<int>(h / kScaleStep);
    scale *= static_cast<double>(nw) / w;
    grey = shrink(grey, w, h, nw, nh);
    w = nw, h = nh;
  }
  return group(found);
}

}  // namespace shardsight::maker
