// extremes.h: lane-wise signed minimum and maximum of 32-bit integers at every level.
#pragma once

#include <emmintrin.h>
#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

#include "common/variant.h"

namespace ZVKS_NS {

// SSE4.1 has the instructions; below it a signed comparison selects.
inline __m128i min32(__m128i a, __m128i b) {
#if defined(__SSE4_1__)
  return _mm_min_epi32(a, b);
#else
  // The mask is all ones where a > b, so those lanes take b and the others a. With a = 7 and b =
  // -2 the result is -2; equal lanes take a, which is the same value.
  const __m128i aGreater = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(aGreater, b), _mm_andnot_si128(aGreater, a));
#endif
}

inline __m128i max32(__m128i a, __m128i b) {
#if defined(__SSE4_1__)
  return _mm_max_epi32(a, b);
#else
  const __m128i aGreater = _mm_cmpgt_epi32(a, b);
  return _mm_or_si128(_mm_and_si128(aGreater, a), _mm_andnot_si128(aGreater, b));
#endif
}

// The smallest and largest lane.
inline int32_t lowestLane32(__m128i v) {
  // Swapping the 64-bit halves turns lanes (4, -1, 9, 3) into (4, -1, 4, -1); swapping neighbours
  // next leaves -1 in every lane, so reading lane 0 suffices.
  v = min32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = min32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(v);
}
inline int32_t highestLane32(__m128i v) {
  v = max32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = max32(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(v);
}
inline int16_t lowestLane16(__m128i v) {
  v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_min_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  // By now every 32-bit lane holds the same two 16-bit candidates, and the shift brings the upper
  // one down. Zeros enter above it, so only the low 16 bits are meaningful: 7 and 5 give 5 there,
  // but 0 above, which the cast drops.
  v = _mm_min_epi16(v, _mm_srli_epi32(v, 16));
  return static_cast<int16_t>(_mm_cvtsi128_si32(v));
}
inline int16_t highestLane16(__m128i v) {
  v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2)));
  v = _mm_max_epi16(v, _mm_shuffle_epi32(v, _MM_SHUFFLE(2, 3, 0, 1)));
  v = _mm_max_epi16(v, _mm_srli_epi32(v, 16));
  return static_cast<int16_t>(_mm_cvtsi128_si32(v));
}

}  // namespace ZVKS_NS
