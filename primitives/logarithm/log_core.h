// log_core.h: the single-precision natural logarithm, four lanes at a time.
//
// A value f = m * 2^e is split with m in [sqrt(1/2), sqrt(2)); with z = (m - 1) / (m + 1), ln(m) = 2 atanh(z),
// which an odd polynomial z * P(z^2) gives on |z| <= 0.1716. The result is scaled while it is formed:
// P * (z * K) + e * L with K = 2^-s and L = K * ln 2. Every step is a single-precision operation rounded to
// nearest, in the order written; results depend on it.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS::logcore {

// ln 2 in single precision (0x3f317218).
inline constexpr float kLn2 = std::bit_cast<float>(0x3f317218);
// The mantissa bits of 1.4142134, the single-precision number just below sqrt(2).
inline constexpr int32_t kSqrt2Mantissa = 0x003504f2;

struct Reduced {
  __m128 m;  // in [0.70710671, 1.4142134)
  __m128 e;  // the binary exponent, as a float
};

// A single-precision value, given by its bit pattern, split into m * 2^e on its bit fields: exact for a positive
// normal number; any other pattern still gives an m in range and a finite e.
inline Reduced reduceBits(__m128i bits) {
  const __m128i exponentPlusOne = _mm_srai_epi32(
      _mm_sub_epi32(_mm_and_si128(bits, _mm_set1_epi32(static_cast<int32_t>(0xff800000u))), _mm_set1_epi32(0x3f000000)),
      23);
  const __m128i mantissa = _mm_and_si128(bits, _mm_set1_epi32(0x007fffff));
  const __m128i low = _mm_cmplt_epi32(mantissa, _mm_set1_epi32(kSqrt2Mantissa));  // m in [1, sqrt 2): e one less
  const __m128i exponentOfOne =
      _mm_or_si128(_mm_and_si128(low, _mm_set1_epi32(0x3f800000)), _mm_andnot_si128(low, _mm_set1_epi32(0x3f000000)));
  return {_mm_castsi128_ps(_mm_or_si128(mantissa, exponentOfOne)),
          _mm_cvtepi32_ps(_mm_add_epi32(exponentPlusOne, low))};
}

// x >= 1 converted to single precision (rounded to nearest above 2^24) and split into m * 2^e.
inline Reduced reduce(__m128i x) { return reduceBits(_mm_castps_si128(_mm_cvtepi32_ps(x))); }

// z = (m - 1) / (m + 1), one division per lane.
inline __m128 ratio(__m128 m) {
  const __m128 one = _mm_set1_ps(1.0f);
  return _mm_div_ps(_mm_sub_ps(m, one), _mm_add_ps(m, one));
}

// The ratios of two groups, lane i of each, with one shared division: with u = a + 1 and v = b + 1,
// R = 1 / (u * v), za = ((a - 1) * v) * R and zb = ((b - 1) * u) * R.
inline void pairedRatios(__m128 a, __m128 b, __m128& za, __m128& zb) {
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 u = _mm_add_ps(a, one);
  const __m128 v = _mm_add_ps(b, one);
  const __m128 r = _mm_div_ps(one, _mm_mul_ps(u, v));
  za = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(a, one), v), r);
  zb = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(b, one), u), r);
}

// P * (z * K) + e * L with P = (((A w + B) w + C) w + D) w + E, w = z * z.
inline __m128 scaledLog(__m128 z, __m128 e, __m128 k, __m128 l) {
  const __m128 w = _mm_mul_ps(z, z);
  __m128 p = _mm_set1_ps(std::bit_cast<float>(0x3e7353da));                         // 0.23762456
  p = _mm_add_ps(_mm_mul_ps(p, w), _mm_set1_ps(std::bit_cast<float>(0x3e920cca)));  // 0.28525382
  p = _mm_add_ps(_mm_mul_ps(p, w), _mm_set1_ps(std::bit_cast<float>(0x3ecccd95)));  // 0.40000597
  p = _mm_add_ps(_mm_mul_ps(p, w), _mm_set1_ps(std::bit_cast<float>(0x3f2aaaaa)));  // 0.66666663
  p = _mm_add_ps(_mm_mul_ps(p, w), _mm_set1_ps(2.0f));
  return _mm_add_ps(_mm_mul_ps(p, _mm_mul_ps(z, k)), _mm_mul_ps(e, l));
}

}  // namespace ZVKS_NS::logcore
