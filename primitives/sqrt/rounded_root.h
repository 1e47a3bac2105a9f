// rounded_root.h: the exactly rounded integer root behind every square root and magnitude.
//
// For a 32-bit integer p from 0 to 2^31 (the bit pattern 0x80000000, a sum of squares that wrapped, read as 2^31)
// and a scale factor s from -14 to 16, the result is min(32767, sqrt(p) * 2^-s rounded to nearest, ties to even).
// A single-precision estimate of the scaled root (reciprocal-square-root estimate and one Newton step) is truncated
// to a candidate t, which lies within one of the true value; one exact integer comparison with the midpoint then
// settles the rounding. So no result depends on the processor's estimate or on the rounding mode.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/variant.h"
#include "divide/estimates.h"

namespace ZVKS_NS {

inline constexpr int kRootMinScale = -14;
inline constexpr int kRootMaxScale = 16;

class RoundedRoot {
 public:
  // The constants of one scale factor, from -14 to 16, formed once per call.
  explicit RoundedRoot(int scale) : positive_(scale > 0) {
    if (positive_) {
      half_ = _mm_castsi128_ps(_mm_set1_epi32((126 - scale) << 23));  // 2^-(s+1): the Newton factor 1/2, scaled
      shift_ = _mm_cvtsi32_si128(2 * scale);                          // t * 4^s as a shift; 32 gives 0
      quarterUnit_ = _mm_set1_epi32(1 << (2 * scale - 2));            // 4^(s-1)
    } else {
      half_ = _mm_set1_ps(0.5f);
      shift_ = _mm_cvtsi32_si128(-2 * scale);
      scaledLimit_ = _mm_set1_epi32(INT32_MAX >> (-2 * scale));
    }
  }

  // The rounded roots of eight powers, packed to 16 bits.
  __m128i operator()(__m128i p0, __m128i p1) const { return _mm_packs_epi32(lanes(p0), lanes(p1)); }

 private:
  __m128i lanes(__m128i p) const { return positive_ ? scaledDown(p) : scaledUp(p); }

  // s >= 1: t + 1 when p + (t AND 1) > 4^s * (t + 1/2)^2, tested as p - 4^(s-1) - t * 4^s + (t AND 1) > t^2 * 4^s in
  // wrap-around 32-bit arithmetic; an exact half goes up only from an odd t, to the even neighbour.
  __m128i scaledDown(__m128i p) const {
    const __m128 magnitude = _mm_and_ps(_mm_cvtepi32_ps(p), _mm_castsi128_ps(_mm_set1_epi32(INT32_MAX)));
    const __m128i t = _mm_cvttps_epi32(estimate::newtonRoot(_mm_max_ps(magnitude, half_), half_));
    const __m128i odd = _mm_and_si128(t, _mm_set1_epi32(1));
    const __m128i above = _mm_add_epi32(_mm_sub_epi32(_mm_sub_epi32(p, quarterUnit_), _mm_sll_epi32(t, shift_)), odd);
    const __m128i square = _mm_sll_epi32(_mm_madd_epi16(t, t), shift_);
    return _mm_sub_epi32(t, _mm_cmpgt_epi32(above, square));
  }

  // s <= 0: X = p * 4^-s in integers, or 32767^2 - 1 (whose root rounds to 32767) where that would pass 2^31 - 1;
  // a candidate of 32767 or more stays 32767, any other t gets + 1 when X - t > t^2. X is an integer, so no tie.
  __m128i scaledUp(__m128i p) const {
    const __m128i over = _mm_or_si128(_mm_cmpgt_epi32(p, scaledLimit_), _mm_cmplt_epi32(p, _mm_setzero_si128()));
    const __m128i x = select(over, _mm_set1_epi32(kSaturatingPower), _mm_sll_epi32(p, shift_));
    const __m128i t = _mm_cvttps_epi32(estimate::newtonRoot(_mm_max_ps(_mm_cvtepi32_ps(x), half_), half_));
    const __m128i top = _mm_set1_epi32(INT16_MAX);
    const __m128i candidate = select(_mm_cmpgt_epi32(t, top), top, t);
    const __m128i square = _mm_madd_epi16(candidate, candidate);
    return _mm_sub_epi32(candidate, _mm_cmpgt_epi32(_mm_sub_epi32(x, candidate), square));
  }

  static __m128i select(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
  }

  static constexpr int32_t kSaturatingPower = 32767 * 32767 - 1;

  bool positive_;
  __m128 half_;
  __m128i shift_;
  __m128i quarterUnit_ = _mm_setzero_si128();
  __m128i scaledLimit_ = _mm_setzero_si128();
};

// The scalar form for values beyond 32 bits or roots beyond 16 bits: sqrt(x) * 2^-s rounded to nearest, ties to
// even, unsaturated, for scale factors from -32 to 32 with x * 4^-s below 2^104. A double-precision root gives a
// candidate within one of the floor, exact integer comparisons settle it, and one more comparison with the
// midpoint rounds it.
class WideRoundedRoot {
 public:
  static uint64_t of(uint64_t x, int scale) {
    if (scale <= 0) {
      const Wide v = static_cast<Wide>(x) << (-2 * scale);
      const uint64_t t = floorRoot(v);
      return v - static_cast<Wide>(t) * t > t ? t + 1 : t;  // sqrt(v) > t + 1/2; v is an integer, never equal
    }
    const uint64_t t = floorRoot(static_cast<Wide>(x) >> (2 * scale));  // floor(sqrt(x) * 2^-s)
    const Wide above = static_cast<Wide>(x) * 4;
    const Wide midpoint = (static_cast<Wide>(1) << (2 * scale)) * (static_cast<Wide>(2 * t + 1) * (2 * t + 1));
    return above > midpoint || (above == midpoint && (t & 1) != 0) ? t + 1 : t;
  }

 private:
  using Wide = unsigned __int128;

  static uint64_t floorRoot(Wide v) {
    uint64_t t = static_cast<uint64_t>(std::sqrt(static_cast<double>(v)));
    while (static_cast<Wide>(t) * t > v) --t;
    while (static_cast<Wide>(t + 1) * (t + 1) <= v) ++t;
    return t;
  }
};

}  // namespace ZVKS_NS
