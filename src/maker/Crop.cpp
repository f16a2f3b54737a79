// Choosing a photo's square: a coarse map of what matters, summed over every square position.
#include "maker/Crop.hpp"

#include "maker/Colour.hpp"
#include "maker/Importance.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {
namespace {

// The map's larger side, in cells.
constexpr int kCells = 96;
// What the middle of a face adds to a cell's weight, against at most about 2 for the rest.
constexpr double kFaceWeight = 8.0;
// The least crop's share of the photo's shorter side, and its least side in pixels.
constexpr double kLeastShare = 0.2;
constexpr double kLeastSide = 32;

}  // namespace

Square centre_square(const Image& photo) {
  // Integer halves keep the corner on whole pixels: a 101 by 50 photo starts at x = 25, and the
  // odd pixel is left over on the right.
  const int side = std::min(photo.width(), photo.height());
  return {static_cast<double>((photo.width() - side) / 2),
          static_cast<double>((photo.height() - side) / 2), static_cast<double>(side)};
}

Square important_square(const Image& photo, std::span<const Box> faces) {
  const int pw = photo.width(), ph = photo.height();
  if (pw == 0 || ph == 0) return {};
  // Cells are square and may be a fraction of a pixel wide. A 1920 by 1080 photo has cells of 20
  // pixels, 96 by 54 of them; a very long strip still gets one row.
  const double cell = static_cast<double>(std::max(pw, ph)) / kCells;
  const int cw = std::max(1, static_cast<int>(std::lround(pw / cell)));
  const int ch = std::max(1, static_cast<int>(std::lround(ph / cell)));
  // Each cell's mean colour in CIELAB.
  std::vector<std::array<double, 3>> lab(static_cast<std::size_t>(cw) * ch);
  std::vector<std::array<double, 3>> sums(lab.size(), {0, 0, 0});
  std::vector<int> counts(lab.size(), 0);
  for (int y = 0; y < ph; ++y) {
    // Rounding the number of cells down leaves pixels past the last one: at 960 by 104 there are
    // 10 rows of 10 pixels, and pixel rows 100 to 103 join cell row 9.
    const int cy = std::min(ch - 1, static_cast<int>(y / cell));
    for (int x = 0; x < pw; ++x) {
      const std::size_t i =
          static_cast<std::size_t>(cy) * cw + std::min(cw - 1, static_cast<int>(x / cell));
      const Rgba& p = photo.at(x, y);
      sums[i][0] += p.r, sums[i][1] += p.g, sums[i][2] += p.b;
      ++counts[i];
    }
  }
  std::array<double, 3> mean{0, 0, 0};
  for (std::size_t i = 0; i < lab.size(); ++i) {
    // In a photo under 96 pixels some cells receive no pixel; the 1 avoids dividing by zero.
    const double n = std::max(1, counts[i]);
    lab[i] = srgb_to_lab({std::min(1.0, sums[i][0] / n), std::min(1.0, sums[i][1] / n),
                          std::min(1.0, sums[i][2] / n)});
    for (int c = 0; c < 3; ++c) mean[c] += lab[i][c] / static_cast<double>(lab.size());
  }
  std::vector<double> weight(lab.size());
  double most = 0;
  for (std::size_t i = 0; i < lab.size(); ++i) {
    weight[i] = std::sqrt((lab[i][0] - mean[0]) * (lab[i][0] - mean[0]) +
                          (lab[i][1] - mean[1]) * (lab[i][1] - mean[1]) +
                          (lab[i][2] - mean[2]) * (lab[i][2] - mean[2]));
    most = std::max(most, weight[i]);
  }
  for (int y = 0; y < ch; ++y) {
    for (int x = 0; x < cw; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * cw + x;
      const double px = (x + 0.5) * cell, py = (y + 0.5) * cell;
      const double dx = px / pw - 0.5, dy = py / ph - 0.5;
      const double middle = 1.0 - std::min(1.0, dx * dx + dy * dy);
      double face = 0;
      // The strongest face counts, not the sum, so overlapping boxes do not add up.
      for (const Box& f : faces) face = std::max(face, static_cast<double>(face_cover(f, px, py)));
      // Without a face a cell weighs at most about 1.25 * 1.5 = 1.9. The 0.25 keeps some weight in
      // a photo of one flat colour, where the pull to the middle alone decides.
      weight[i] = (0.25 + (most > 0 ? weight[i] / most : 0)) * (0.5 + middle) + kFaceWeight * face;
    }
  }
  // The square spans the shorter side; slide it along the longer one.
  const bool wide = pw >= ph;
  const int along = wide ? cw : ch, across = wide ? ch : cw;
  const int span = std::min(along, across);
  // Any candidate square covers the whole shorter side, so one sum for each step along the longer
  // side is enough to compare them.
  std::vector<double> line(along, 0.0);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) line[wide ? x : y] += weight[static_cast<std::size_t>(y) * cw + x];
  double window = 0;
  for (int i = 0; i < span; ++i) window += line[i];
  double best = window;
  int best_start = 0;
  const double middle_start = (along - span) * 0.5;
  for (int start = 1; start + span <= along; ++start) {
    // The running sum takes in the line that enters and drops the one that leaves, instead of
    // adding up the whole span again.
    window += line[start + span - 1] - line[start - 1];
    const bool nearer = std::abs(start - middle_start) < std::abs(best_start - middle_start);
    // Sums within a billionth of each other count as equal, because the running sum gathers
    // rounding errors; the start nearer the middle then wins, so an even photo is not cropped at
    // its edge.
    if (window > best * (1 + 1e-9) || (window >= best * (1 - 1e-9) && nearer)) {
      best = window;
      best_start = start;
    }
  }
  const Square centre = centre_square(photo);
  // Cells do not divide the photo exactly, so the last start can overhang: at 960 by 104 it is 86
  // * 10 = 860, cut back to 960 - 104 = 856.
  const double offset = std::clamp(best_start * cell, 0.0, (wide ? pw : ph) - centre.side);
  return fitted_square(
      pw, ph, wide ? Square{offset, centre.y, centre.side} : Square{centre.x, offset, centre.side});
}

Square fitted_square(int photo_width, int photo_height, Square square) {
  const double shorter = std::min(photo_width, photo_height);
  // The outer min keeps the bounds in order for the clamp below: a photo 20 pixels high would
  // otherwise have a least side of 32 and a greatest of 20.
  const double least = std::min(shorter, std::max(kLeastSide, shorter * kLeastShare));
  square.side = std::clamp(std::round(square.side), least, shorter);
  // The side must be settled first, as it sets how far the corner may go. In a 300 by 200 photo a
  // square of 90 at (250, -10) moves to (210, 0). Values are rounded before the clamp, so a bound
  // can still bring in a fraction: a shorter side of 201 has a least side of 40.2.
  square.x = std::clamp(std::round(square.x), 0.0, photo_width - square.side);
  square.y = std::clamp(std::round(square.y), 0.0, photo_height - square.side);
  return square;
}

std::vector<Box> boxes_in_square(std::span<const Box> boxes, const Square& square, int side) {
  std::vector<Box> out;
  if (square.side <= 0) return out;
  // One box comes out for each that goes in, in the same order and not clipped: with a square of
  // 100 at x = 50 shrunk to 50 pixels, an edge at x = 30 becomes -10.
  const double scale = side / square.side;
  for (const Box& b : boxes)
    out.push_back({(b.x0 - square.x) * scale, (b.y0 - square.y) * scale, (b.x1 - square.x) * scale,
                   (b.y1 - square.y) * scale});
  return out;
}

}  // namespace shardsight::maker
