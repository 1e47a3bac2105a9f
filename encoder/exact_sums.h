// Exact sums and dot products of short integer vectors, two or four lanes at a time, and the rounding that brings
// an exact value back to its scale. Exact sums may be taken in any order, so these give the same bits as the plain
// loops over 64-bit integers that they replace.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace aaczenc {

// v x 2^-s rounded to nearest, ties to even, for s >= 1: the bias 2^(s-1) - 1 plus the parity of the kept part,
// then an arithmetic shift, as the library's sums, products and dot products round. v + 2^(s-1) must fit T.
template <typename T>
inline T shiftRightHalfEven(T v, int s) {
  return (v + ((T{1} << (s - 1)) - 1) + ((v >> s) & 1)) >> s;
}

namespace exact {

using I16x4 = int16_t __attribute__((vector_size(8)));
using I32x4 = int32_t __attribute__((vector_size(16)));
using I64x2 = int64_t __attribute__((vector_size(16)));
using F64x2 = double __attribute__((vector_size(16)));

template <typename V, typename T>
inline V load(const T* p) {
  V v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Lanes 0 and 1, and lanes 2 and 3, of four 32-bit values as doubles.
inline F64x2 lowPair(I32x4 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 0, 1), F64x2); }
inline F64x2 highPair(I32x4 v) { return __builtin_convertvector(__builtin_shufflevector(v, v, 2, 3), F64x2); }

// Lanes 0 and 1, and lanes 2 and 3, of four 32-bit values sign-extended to 64 bits.
inline I64x2 lowWide(I32x4 v, I32x4 sign) { return I64x2(__builtin_shufflevector(v, sign, 0, 4, 1, 5)); }
inline I64x2 highWide(I32x4 v, I32x4 sign) { return I64x2(__builtin_shufflevector(v, sign, 2, 6, 3, 7)); }

}  // namespace exact

// The sum of n 32-bit values, in 64 bits.
inline int64_t exactSum(const int32_t* v, int n) {
  using namespace exact;
  I64x2 low{}, high{};
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const I32x4 x = load<I32x4>(v + k), sign = x >> 31;
    low += lowWide(x, sign);
    high += highWide(x, sign);
  }
  const I64x2 both = low + high;
  int64_t sum = both[0] + both[1];
  for (; k < n; ++k) sum += v[k];
  return sum;
}

// The sum of |x[k]| over k < n, for n below 2^16, with |-32768| taken as 32767 as the library's saturating
// absolute value gives it. Eight values at a time: the saturating negation and the larger of the two give the
// magnitudes, and a multiply-add by ones sums their pairs into 32-bit lanes.
inline int32_t sumOfMagnitudes(const int16_t* x, int n) {
  const __m128i ones = _mm_set1_epi16(1);
  __m128i sums = _mm_setzero_si128();
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k));
    const __m128i magnitude = _mm_max_epi16(v, _mm_subs_epi16(_mm_setzero_si128(), v));
    sums = _mm_add_epi32(sums, _mm_madd_epi16(magnitude, ones));
  }
  alignas(16) int32_t lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
  int32_t sum = lanes[0] + lanes[1] + lanes[2] + lanes[3];
  for (; k < n; ++k) sum += x[k] == INT16_MIN ? INT16_MAX : (x[k] < 0 ? -x[k] : x[k]);
  return sum;
}

// The sum of x[k]^2 over k < n. Eight values at a time: a multiply-add forms the sums of the
// squares of pairs, each at most 2^31 and so exact as an unsigned 32-bit value, which is widened with zeros into
// 64-bit sums.
inline int64_t exactEnergy(const int16_t* x, int n) {
  const __m128i zero = _mm_setzero_si128();
  __m128i low = zero, high = zero;
  int k = 0;
  for (; k + 8 <= n; k += 8) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(x + k));
    const __m128i pairs = _mm_madd_epi16(v, v);
    low = _mm_add_epi64(low, _mm_unpacklo_epi32(pairs, zero));
    high = _mm_add_epi64(high, _mm_unpackhi_epi32(pairs, zero));
  }
  alignas(16) int64_t lanes[2];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), _mm_add_epi64(low, high));
  int64_t sum = lanes[0] + lanes[1];
  for (; k < n; ++k) sum += int32_t(x[k]) * x[k];
  return sum;
}

// Sum over k < n of a[k] b[k] for n up to 128, in doubles: every product is at most 2^46 in magnitude and every
// partial sum at most 2^53, where doubles hold integers exactly.
inline int64_t exactDot(const int16_t* a, const int32_t* b, int n) {
  using namespace exact;
  F64x2 low{}, high{};
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const I32x4 x = __builtin_convertvector(load<I16x4>(a + k), I32x4), y = load<I32x4>(b + k);
    low += lowPair(x) * lowPair(y);
    high += highPair(x) * highPair(y);
  }
  const F64x2 both = low + high;
  int64_t sum = int64_t(both[0] + both[1]);
  for (; k < n; ++k) sum += int64_t(a[k]) * b[k];
  return sum;
}

// Both sums over k < n of shares[k] x[k] and shares[k] y[k], for n up to 128 and x, y 32-bit integers held as
// doubles: exact for the same reason as exactDot. One pass reads the shares once for both.
struct DotPair {
  int64_t x, y;
};
inline DotPair exactDotPair(const int16_t* shares, const double* x, const double* y, int n) {
  using namespace exact;
  F64x2 lowX{}, highX{}, lowY{}, highY{};
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const I32x4 s = __builtin_convertvector(load<I16x4>(shares + k), I32x4);
    const F64x2 sLow = lowPair(s), sHigh = highPair(s);
    lowX += sLow * load<F64x2>(x + k);
    highX += sHigh * load<F64x2>(x + k + 2);
    lowY += sLow * load<F64x2>(y + k);
    highY += sHigh * load<F64x2>(y + k + 2);
  }
  const F64x2 bothX = lowX + highX, bothY = lowY + highY;
  DotPair sums{int64_t(bothX[0] + bothX[1]), int64_t(bothY[0] + bothY[1])};
  for (; k < n; ++k) sums.x += int64_t(shares[k]) * int64_t(x[k]), sums.y += int64_t(shares[k]) * int64_t(y[k]);
  return sums;
}

}  // namespace aaczenc
