// The two products every frame makes per piece: a matrix by a matrix, and a point through a matrix.
//
// With SSE2 (every x86-64) each column is one multiply-add chain on four lanes; the sums run in
// the very order glm's own operators use, so the results are glm's to the bit. Elsewhere they are
// glm's operators.
#pragma once

#include "engine/math/Types.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace shardsight::engine {

#if defined(__SSE2__)
namespace simd {

inline __m128 column(const Mat4& m, int i) {
  return _mm_loadu_ps(&m[i][0]);
}

}  // namespace simd
#endif

// Column `i` of a * b, where `column` is column i of b.
inline Vec4 product_column(const Mat4& a, Vec4 column) {
#if defined(__SSE2__)
  // ((a0·b0 + a1·b1) + a2·b2) + a3·b3, as glm sums it.
  __m128 sum = _mm_add_ps(_mm_mul_ps(simd::column(a, 0), _mm_set1_ps(column.x)),
                          _mm_mul_ps(simd::column(a, 1), _mm_set1_ps(column.y)));
  sum = _mm_add_ps(sum, _mm_mul_ps(simd::column(a, 2), _mm_set1_ps(column.z)));
  sum = _mm_add_ps(sum, _mm_mul_ps(simd::column(a, 3), _mm_set1_ps(column.w)));
  Vec4 out;
  _mm_storeu_ps(&out[0], sum);
  return out;
#else
  return a[0] * column[0] + a[1] * column[1] + a[2] * column[2] + a[3] * column[3];
#endif
}

// a * b.
inline Mat4 multiply(const Mat4& a, const Mat4& b) {
#if defined(__SSE2__)
  Mat4 product;
  for (int i = 0; i < 4; ++i) product[i] = product_column(a, b[i]);
  return product;
#else
  return a * b;
#endif
}

// Vec3{m * Vec4{p, 1}}.
inline Vec3 transform_point(const Mat4& m, Vec3 p) {
#if defined(__SSE2__)
  // (m0·x + m1·y) + (m2·z + m3), as glm sums it; m3 · 1 is m3 exactly.
  const __m128 xy = _mm_add_ps(_mm_mul_ps(simd::column(m, 0), _mm_set1_ps(p.x)),
                               _mm_mul_ps(simd::column(m, 1), _mm_set1_ps(p.y)));
  const __m128 zw =
      _mm_add_ps(_mm_mul_ps(simd::column(m, 2), _mm_set1_ps(p.z)), simd::column(m, 3));
  alignas(16) float out[4];
  _mm_store_ps(out, _mm_add_ps(xy, zw));
  return {out[0], out[1], out[2]};
#else
  return Vec3{m * Vec4{p, 1.0f}};
#endif
}

}  // namespace shardsight::engine
