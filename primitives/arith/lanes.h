// lanes.h: the vector operations of the integer arithmetic, over the 128-bit wrappers of common/simd.h.
//
// SSE2 and SSE3 only, so that every level, the base one included, runs them.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "common/simd.h"
#include "common/variant.h"

namespace ZVKS_NS::simd {

struct U8x16 {
  __m128i v;
};  // sixteen uint8

// Eight 32-bit lanes: the exact results of eight 16-bit elements, elements 0-3 in lo and 4-7 in hi.
struct I32x8 {
  I32x4 lo, hi;
};

// A shift count held in a register, as the variable-count shifts take it.
struct Count {
  __m128i v;
};
inline Count countOf(int n) { return {_mm_cvtsi32_si128(n)}; }

// Loads and stores of every element type the family works on, unaligned.
inline I16x8 loadI16x8(const uint16_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline U8x16 loadU8x16(const uint8_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline void store(uint16_t* p, I16x8 x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.v); }
inline void store(uint8_t* p, U8x16 x) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), x.v); }
inline void store(int32_t* p, I32x8 x) {
  store(p, x.lo);
  store(p + 4, x.hi);
}

// 16-bit lanes.
inline I16x8 operator-(I16x8 a, I16x8 b) { return {_mm_sub_epi16(a.v, b.v)}; }
inline I16x8 operator^(I16x8 a, I16x8 b) { return {_mm_xor_si128(a.v, b.v)}; }
inline I16x8 andNot(I16x8 mask, I16x8 x) { return {_mm_andnot_si128(mask.v, x.v)}; }
inline I16x8 equalMask(I16x8 a, I16x8 b) { return {_mm_cmpeq_epi16(a.v, b.v)}; }
inline I16x8 shiftLeft(I16x8 x, Count n) { return {_mm_sll_epi16(x.v, n.v)}; }
inline I16x8 shiftRightLogical(I16x8 x, Count n) { return {_mm_srl_epi16(x.v, n.v)}; }
inline I16x8 shiftRightArithmetic(I16x8 x, Count n) { return {_mm_sra_epi16(x.v, n.v)}; }
inline I16x8 signMask(I16x8 x) { return {_mm_srai_epi16(x.v, 15)}; }

// 32-bit lanes.
inline I32x4 operator&(I32x4 a, I32x4 b) { return {_mm_and_si128(a.v, b.v)}; }
inline I32x4 operator|(I32x4 a, I32x4 b) { return {_mm_or_si128(a.v, b.v)}; }
inline I32x4 operator^(I32x4 a, I32x4 b) { return {_mm_xor_si128(a.v, b.v)}; }
inline I32x4 andNot(I32x4 mask, I32x4 x) { return {_mm_andnot_si128(mask.v, x.v)}; }
inline I32x4 greaterMask(I32x4 a, I32x4 b) { return {_mm_cmpgt_epi32(a.v, b.v)}; }
inline I32x4 equalMask(I32x4 a, I32x4 b) { return {_mm_cmpeq_epi32(a.v, b.v)}; }
// Lanes of `ifSet` where `mask` is all ones, of `otherwise` where it is 0.
inline I32x4 select(I32x4 mask, I32x4 ifSet, I32x4 otherwise) { return (mask & ifSet) | andNot(mask, otherwise); }
inline I32x4 shiftLeft(I32x4 x, Count n) { return {_mm_sll_epi32(x.v, n.v)}; }
inline I32x4 shiftRightLogical(I32x4 x, Count n) { return {_mm_srl_epi32(x.v, n.v)}; }
inline I32x4 shiftRightArithmetic(I32x4 x, Count n) { return {_mm_sra_epi32(x.v, n.v)}; }
template <int kBits>
inline I32x4 shiftRightArithmetic(I32x4 x) {
  return {_mm_srai_epi32(x.v, kBits)};
}
template <int kBits>
inline I32x4 shiftRightLogical(I32x4 x) {
  return {_mm_srli_epi32(x.v, kBits)};
}

// 8-bit lanes, shifted as 16-bit pairs by the callers and masked.
inline U8x16 operator&(U8x16 a, U8x16 b) { return {_mm_and_si128(a.v, b.v)}; }
inline U8x16 splatU8x16(uint8_t x) { return {_mm_set1_epi8(static_cast<char>(x))}; }
inline U8x16 shiftLeft16(U8x16 x, Count n) { return {_mm_sll_epi16(x.v, n.v)}; }
inline U8x16 shiftRightLogical16(U8x16 x, Count n) { return {_mm_srl_epi16(x.v, n.v)}; }

// Widening and narrowing between 16-bit and 32-bit lanes.
inline I32x8 signExtend(I16x8 x) {
  return {{_mm_srai_epi32(_mm_unpacklo_epi16(x.v, x.v), 16)}, {_mm_srai_epi32(_mm_unpackhi_epi16(x.v, x.v), 16)}};
}
// The exact 32-bit products of eight 16-bit pairs, from their low and high halves.
inline I32x8 multiplyWide(I16x8 a, I16x8 b) {
  const __m128i low = _mm_mullo_epi16(a.v, b.v);
  const __m128i high = _mm_mulhi_epi16(a.v, b.v);
  return {{_mm_unpacklo_epi16(low, high)}, {_mm_unpackhi_epi16(low, high)}};
}
// a * weights.even + b * weights.odd for each pair (a[i], b[i]), exact in 32 bits.
inline I32x8 weightedPairs(I16x8 a, I16x8 b, I16x8 weights) {
  return {{_mm_madd_epi16(_mm_unpacklo_epi16(a.v, b.v), weights.v)},
          {_mm_madd_epi16(_mm_unpackhi_epi16(a.v, b.v), weights.v)}};
}
inline I16x8 packSaturate(I32x8 x) { return {_mm_packs_epi32(x.lo.v, x.hi.v)}; }

// Two signed 64-bit lanes; SSE2 has no 64-bit arithmetic shift or comparison, so they are built from 32-bit ones.
struct I64x2 {
  __m128i v;
};
inline I64x2 splatI64x2(int64_t x) { return {_mm_set1_epi64x(x)}; }
inline I64x2 operator+(I64x2 a, I64x2 b) { return {_mm_add_epi64(a.v, b.v)}; }
inline I64x2 operator&(I64x2 a, I64x2 b) { return {_mm_and_si128(a.v, b.v)}; }
inline I64x2 operator^(I64x2 a, I64x2 b) { return {_mm_xor_si128(a.v, b.v)}; }
inline I64x2 shiftLeft(I64x2 x, Count n) { return {_mm_sll_epi64(x.v, n.v)}; }
inline I64x2 shiftRightLogical(I64x2 x, Count n) { return {_mm_srl_epi64(x.v, n.v)}; }
// All ones in the lanes that are negative.
inline I64x2 signMask(I64x2 x) { return {_mm_srai_epi32(_mm_shuffle_epi32(x.v, _MM_SHUFFLE(3, 3, 1, 1)), 31)}; }
inline I64x2 shiftRightArithmetic(I64x2 x, Count n) {
  const I64x2 sign = signMask(x);
  return shiftRightLogical(x ^ sign, n) ^ sign;
}
// The exact signed products of 32-bit lanes 0 and 2: the unsigned products less the high-half corrections that
// a negative factor needs.
inline I64x2 multiplyEvenLanes(I32x4 x, I32x4 c) {
  const __m128i unsignedProduct = _mm_mul_epu32(x.v, c.v);
  const I32x4 correction = (shiftRightArithmetic<31>(x) & c) + (shiftRightArithmetic<31>(c) & x);
  return {_mm_sub_epi64(unsignedProduct, _mm_slli_epi64(correction.v, 32))};
}
// Each 64-bit lane saturated to 32 bits, the result in the lane's low half.
inline I64x2 saturateToLow32(I64x2 x) {
  const __m128i lowSigns = _mm_shuffle_epi32(_mm_srai_epi32(x.v, 31), _MM_SHUFFLE(2, 2, 0, 0));
  const __m128i highs = _mm_shuffle_epi32(x.v, _MM_SHUFFLE(3, 3, 1, 1));
  const I32x4 fits{_mm_cmpeq_epi32(lowSigns, highs)};
  const I32x4 bound = I32x4{signMask(x).v} ^ splatI32x4(0x7FFFFFFF);
  return {select(fits, I32x4{x.v}, bound).v};
}
// The low halves of each lane sign-extended to 64 bits.
inline I64x2 signExtendLow32(I64x2 x) {
  const __m128i lows = _mm_shuffle_epi32(x.v, _MM_SHUFFLE(3, 3, 2, 0));
  return {_mm_unpacklo_epi32(lows, _mm_srai_epi32(lows, 31))};
}
// Lanes 0 and 2 of a 32-bit vector as the low halves of two 64-bit lanes, and back.
inline I32x4 oddLanesDown(I32x4 x) { return {_mm_srli_epi64(x.v, 32)}; }
inline I32x4 interleaveLow32(I64x2 even, I64x2 odd) {
  return {_mm_unpacklo_epi32(_mm_shuffle_epi32(even.v, _MM_SHUFFLE(3, 3, 2, 0)),
                             _mm_shuffle_epi32(odd.v, _MM_SHUFFLE(3, 3, 2, 0)))};
}

// Doubles: two 32-bit lanes widened exactly, clamped, and converted back.
inline F64x2 lowToF64x2(I32x4 x) { return {_mm_cvtepi32_pd(x.v)}; }
inline F64x2 highToF64x2(I32x4 x) { return {_mm_cvtepi32_pd(_mm_unpackhi_epi64(x.v, x.v))}; }
inline F64x2 min(F64x2 a, F64x2 b) { return {_mm_min_pd(a.v, b.v)}; }
inline F64x2 max(F64x2 a, F64x2 b) { return {_mm_max_pd(a.v, b.v)}; }
// The four 32-bit conversions of two pairs of doubles, rounded by the current mode or truncated.
inline I32x4 roundToI32x4(F64x2 low, F64x2 high) {
  return {_mm_unpacklo_epi64(_mm_cvtpd_epi32(low.v), _mm_cvtpd_epi32(high.v))};
}
inline I32x4 truncateToI32x4(F64x2 low, F64x2 high) {
  return {_mm_unpacklo_epi64(_mm_cvttpd_epi32(low.v), _mm_cvttpd_epi32(high.v))};
}

// Float and double magnitudes: the sign bit cleared.
inline F32x4 clearSign(F32x4 x) { return {_mm_andnot_ps(_mm_set1_ps(-0.0f), x.v)}; }
inline F64x2 clearSign(F64x2 x) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), x.v)}; }

}  // namespace ZVKS_NS::simd
