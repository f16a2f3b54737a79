// The hand-written products give glm's own results to the bit, whatever the values.
#include "engine/math/Euler.hpp"
#include "engine/math/MatrixProducts.hpp"
#include "engine/math/Random.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace shardsight::engine;

namespace {

// Compares the stored bytes, so T must have no padding. It tells 0.0 from -0.0, which == does not.
template <class T>
bool same_bits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// glm indexes the column first, then the row. The bottom row is random too, so these are not
// transforms, and a product that took it for 0, 0, 0, 1 would be caught.
Mat4 random_matrix(Random& random, float spread) {
  Mat4 m;
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) m[c][r] = random.range(-spread, spread);
  }
  return m;
}

// Matrices as transforms make them: rotations, scales, translations, exact zeros and ones.
Mat4 random_transform(Random& random) {
  const Mat4 rotation = glm::mat4_cast(euler_to_rotation(
      {random.range(0.0f, 360.0f), random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)}));
  // x may be negative, which mirrors, and z is exactly 1, so that some products involve exact
  // values.
  const Vec3 scale{random.range(-3.0f, 3.0f), random.range(0.1f, 3.0f), 1.0f};
  const Vec3 at{random.range(-50.0f, 50.0f), random.range(-50.0f, 50.0f),
                random.range(-50.0f, 50.0f)};
  return glm::scale(glm::translate(Mat4{1.0f}, at) * rotation, scale);
}

}  // namespace

TEST(MatrixProducts, MultiplyIsGlmsProductBitForBit) {
  Random random(7);
  for (int i = 0; i < 20000; ++i) {
    // The two remainders together give all four pairings within six passes: 0 is a transform with
    // a random matrix, 1 the reverse, 2 two transforms, 3 two random matrices. The spreads of 1000
    // and 0.01 bring very different sizes into one sum.
    const Mat4 a = i % 2 ? random_matrix(random, 1e3f) : random_transform(random);
    const Mat4 b = i % 3 ? random_transform(random) : random_matrix(random, 1e-2f);
    ASSERT_TRUE(same_bits(multiply(a, b), a * b)) << "pair " << i;
  }
}

TEST(MatrixProducts, TransformPointIsGlmsProductBitForBit) {
  Random random(11);
  for (int i = 0; i < 20000; ++i) {
    const Mat4 m = i % 2 ? random_matrix(random, 10.0f) : random_transform(random);
    const Vec3 p{random.range(-5.0f, 5.0f), random.range(-5.0f, 5.0f), random.range(-5.0f, 5.0f)};
    // The conversion to Vec3 drops w without dividing by it. With a random bottom row w is seldom
    // 1, so a transform_point that divided would fail.
    ASSERT_TRUE(same_bits(transform_point(m, p), Vec3{m * Vec4{p, 1.0f}})) << "case " << i;
  }
}

TEST(MatrixProducts, SpecialValuesComeOutAsGlmsDo) {
  const float inf = std::numeric_limits<float>::infinity();
  // Values where rounding rules show: a negative zero, a subnormal (1e-40), one near the largest
  // float, so that 3e38 + 3e38 overflows, and infinities, which give NaN when multiplied by zero
  // or added with opposite signs.
  const std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 1e-40f, 3e38f, inf, -inf};
  Random random(3);
  // The upper bound is not drawn, so 8 gives the indices 0 to 7, the whole list.
  auto pick = [&] { return values[static_cast<std::size_t>(random.range(0, 8))]; };
  // NaN's payload is the hardware's; that it is NaN is what matters.
  auto agree = [](float got, float expected) {
    // A NaN where glm gives a number still fails, since its bits differ from the expected ones.
    return std::isnan(expected) ? std::isnan(got) : same_bits(got, expected);
  };
  for (int i = 0; i < 2000; ++i) {
    Mat4 a, b;
    for (int k = 0; k < 16; ++k) {
      // k runs through the 16 elements column by column: 6 is column 1, row 2.
      a[k / 4][k % 4] = pick();
      b[k / 4][k % 4] = pick();
    }
    const Vec3 p{pick(), pick(), pick()};
    const Mat4 product = multiply(a, b), expected = a * b;
    const Vec3 point = transform_point(a, p), expected_point = Vec3{a * Vec4{p, 1.0f}};
    for (int k = 0; k < 16; ++k) {
      ASSERT_TRUE(agree(product[k / 4][k % 4], expected[k / 4][k % 4]))
          << "pair " << i << " element " << k;
    }
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(agree(point[k], expected_point[k])) << "point " << i << " coordinate " << k;
    }
  }
}
