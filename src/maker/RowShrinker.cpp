// Box filtering row by row: one output row of sums at a time.
#include "maker/RowShrinker.hpp"

#include "maker/LevelLink.hpp"

#include <algorithm>
#include <cmath>

namespace shardsight::maker {
namespace {

int shrunk(int side, int larger, int max_side) {
  if (larger <= max_side) return side;
  // The smaller side is rounded but never reaches zero: 3000 by 1 at a max_side of 1000 gives 1000
  // by 1.
  return std::max(1, static_cast<int>(std::lround(static_cast<double>(side) * max_side / larger)));
}

}  // namespace

RowShrinker::RowShrinker(int width, int height, int max_side)
    : source_width_(width), source_height_(height) {
  if (width <= 0 || height <= 0 || max_side <= 0) throw MakerError("the picture has no pixels");
  const int larger = std::max(width, height);
  out_ = Image(shrunk(width, larger, max_side), shrunk(height, larger, max_side));
  column_.resize(width);
  span_.assign(out_.width(), 0);
  for (int x = 0; x < width; ++x) {
    // Source columns are shared out in whole pixels: 5 columns into 2 map to 0, 0, 0, 1, 1, so the
    // spans are 3 and 2.
    column_[x] = static_cast<int>(static_cast<long long>(x) * out_.width() / width);
    ++span_[column_[x]];
  }
  sums_.assign(static_cast<std::size_t>(out_.width()) * 4, 0.0f);
  filled_.assign(out_.height(), false);
}

void RowShrinker::add_row(int y, const std::uint8_t* pixels, int channels) {
  add_row_part(y, 0, source_width_, pixels, channels);
}

void RowShrinker::add_row_part(int y, int first, int count, const std::uint8_t* pixels,
                               int channels) {
  // The output row never falls while y rises, so a change of row means the previous one is
  // complete. A source row arriving after its output row was flushed would overwrite that mean,
  // hence the top-first order.
  const int row = static_cast<int>(static_cast<long long>(y) * out_.height() / source_height_);
  if (row != row_) flush();
  row_ = row;
  // Counted per call, even when count is 0, so a source row must come in a single call; split in
  // two, it would weigh double in the divisor.
  ++rows_;
  for (int x = first; x < first + count; ++x, pixels += channels) {
    const float a = channels == 4 ? pixels[3] / 255.0f : 1.0f;
    float* sum = &sums_[static_cast<std::size_t>(column_[x]) * 4];
    sum[0] += pixels[0] / 255.0f * a;
    sum[1] += pixels[1] / 255.0f * a;
    sum[2] += pixels[2] / 255.0f * a;
    sum[3] += a;
  }
}

void RowShrinker::flush() {
  // A row_ of -1 means that nothing is pending, as before the first row.
  if (row_ < 0) return;
  // Every row added counts each source column once, clear or not.
  for (int x = 0; x < out_.width(); ++x) {
    float* sum = &sums_[static_cast<std::size_t>(x) * 4];
    // Two source rows over a span of 3 columns divide by 6, so pixels left out of a partial row
    // count as clear.
    const float n = static_cast<float>(std::max(rows_ * span_[x], 1));
    out_.at(x, row_) = {sum[0] / n, sum[1] / n, sum[2] / n, sum[3] / n};
  }
  filled_[row_] = true;
  std::fill(sums_.begin(), sums_.end(), 0.0f);
  rows_ = 0;
  row_ = -1;
}

Image RowShrinker::finish() {
  flush();
  // Going downwards lets a gap of several rows fill from the last one reached. Row 0 has none
  // above it and is left as it is.
  for (int y = 1; y < out_.height(); ++y)
    if (!filled_[y])
      for (int x = 0; x < out_.width(); ++x) out_.at(x, y) = out_.at(x, y - 1);
  // The picture is moved out, so this is the last call on the object.
  return std::move(out_);
}

}  // namespace shardsight::maker
