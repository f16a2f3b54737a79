// Shrinks a picture that arrives a row at a time, so that a decoder never holds it whole.
#pragma once

#include "maker/Image.hpp"

#include <cstdint>
#include <vector>

namespace shardsight::maker {

class RowShrinker {
 public:
  // The output keeps the source's proportions, its larger side at most max_side; each output
  // pixel is the mean of the source pixels its box covers.
  RowShrinker(int width, int height, int max_side);

  int width() const { return out_.width(); }
  int height() const { return out_.height(); }

  // Source rows in order, top first; any row may be left out (an output pixel is the mean of
  // the rows it was given). RGBA8 with straight alpha, or RGB8 when channels is 3.
  void add_row(int y, const std::uint8_t* pixels, int channels);
  // A row that is clear but for `count` pixels from column `first` (none, for a clear row), at
  // the cost of those pixels alone: a small frame on a large canvas costs the frame.
  void add_row_part(int y, int first, int count, const std::uint8_t* pixels, int channels);

  // The shrunk picture, premultiplied; an output row that no row reached repeats the one above.
  Image finish();

 private:
  void flush();

  int source_width_, source_height_;
  Image out_;
  std::vector<int> column_;  // output column of each source column
  std::vector<int> span_;    // source columns of each output column
  std::vector<float> sums_;  // premultiplied RGBA of the current output row
  int rows_ = 0;             // source rows summed in it
  int row_ = -1;             // the output row being summed
  std::vector<bool> filled_;
};

}  // namespace shardsight::maker
