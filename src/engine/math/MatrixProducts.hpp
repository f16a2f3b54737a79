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

template <int Lane>
inline __m128 splat(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

}  // namespace simd
#endif

// a * b.
inline Mat4 multiply(const Mat4& a, const Mat4& b) {
#if defined(__SSE2__)
  const __m128 a0 = simd::column(a, 0), a1 = simd::column(a, 1);
  const __m128 a2 = simd::column(a, 2), a3 = simd::column(a, 3);
  Mat4 product;
  for (int i = 0; i < 4; ++i) {
    const __m128 bi = simd::column(b, i);
    // ((a0·b0 + a1·b1) + a2·b2) + a3·b3, as glm sums it.
    __m128 sum = _mm_add_ps(_mm_mul_ps(a0, simd::splat<0>(bi)), _mm_mul_ps(a1, simd::splat<1>(bi)));
    sum = _mm_add_ps(sum, _mm_mul_ps(a2, simd::splat<2>(bi)));
    sum = _mm_add_ps(sum, _mm_mul_ps(a3, simd::splat<3>(bi)));
    _mm_storeu_ps(&product[i][0], sum);
  }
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
