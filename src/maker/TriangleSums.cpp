// Row prefix sums over triangles.
#include "maker/TriangleSums.hpp"

namespace shardsight::maker {

// Each row's sum is the prefix at its excluded end less the prefix at its start, so a row costs
// kValues subtractions however wide it is.
TriangleSums::Values TriangleSums::over(const Vec2 (&p)[3], long& count) const {
  Values total{};
  count = 0;
  rows(p, [&](int y, int x0, int x1) {
    const float* row = &sums_[static_cast<std::size_t>(y) * (w_ + 1) * kValues];
    for (int k = 0; k < kValues; ++k)
      total[k] += static_cast<double>(row[x1 * kValues + k]) - row[x0 * kValues + k];
    count += x1 - x0;
  });
  return total;
}

TriangleSums::Values TriangleSums::at(int x, int y) const {
  // A row holds w_ + 1 entries, the first zero, so x + 1 stays inside it for the last pixel.
  const float* row = &sums_[static_cast<std::size_t>(y) * (w_ + 1) * kValues];
  Values v;
  for (int k = 0; k < kValues; ++k)
    v[k] = static_cast<double>(row[(x + 1) * kValues + k]) - row[x * kValues + k];
  return v;
}

}  // namespace shardsight::maker
