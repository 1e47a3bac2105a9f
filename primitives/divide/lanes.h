// lanes.h: the lane operations that the division kernels share, over 128-bit SSE2 registers.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS::lanes {

inline __m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
inline __m128i load64(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
inline void store128(void* p, __m128i v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
inline void store64(void* p, __m128i v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }

inline __m128i select(__m128i mask, __m128i ifSet, __m128i ifClear) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}
inline __m128 select(__m128i mask, __m128 ifSet, __m128 ifClear) {
  const __m128 m = _mm_castsi128_ps(mask);
  return _mm_or_ps(_mm_and_ps(m, ifSet), _mm_andnot_ps(m, ifClear));
}

// The low and high four 16-bit lanes sign-extended to 32 bits.
inline __m128i widenLow(__m128i v) { return _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16); }
inline __m128i widenHigh(__m128i v) { return _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16); }
// The 16-bit lanes as 32-bit values times 65536.
inline __m128i upperLow(__m128i v) { return _mm_unpacklo_epi16(_mm_setzero_si128(), v); }
inline __m128i upperHigh(__m128i v) { return _mm_unpackhi_epi16(_mm_setzero_si128(), v); }

// Per 32-bit lane: 0 for 0, INT32_MAX for a positive and INT32_MIN for a negative value.
inline __m128i saturationBySign(__m128i x) {
  const __m128i bySign = _mm_xor_si128(_mm_srai_epi32(x, 31), _mm_set1_epi32(INT32_MAX));
  return _mm_andnot_si128(_mm_cmpeq_epi32(x, _mm_setzero_si128()), bySign);
}

// Four doubles from the four 32-bit lanes, low pair and high pair.
inline __m128d doublesLow(__m128i v) { return _mm_cvtepi32_pd(v); }
inline __m128d doublesHigh(__m128i v) { return _mm_cvtepi32_pd(_mm_unpackhi_epi64(v, v)); }
// Two 32-bit results of each pair of doubles (rounded to nearest, ties to even) joined into four lanes.
inline __m128i joinRounded(__m128d lo, __m128d hi) {
  return _mm_unpacklo_epi64(_mm_cvtpd_epi32(lo), _mm_cvtpd_epi32(hi));
}

}  // namespace ZVKS_NS::lanes
