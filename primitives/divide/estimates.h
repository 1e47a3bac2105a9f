// estimates.h: reciprocal and reciprocal-square-root estimates and the refinements that make quotients and roots
// of them, four single-precision lanes at a time. Every refinement is a fixed sequence of single-precision
// operations, each rounded to nearest; results depend on that order, so callers never rearrange it.
#pragma once

#include <emmintrin.h>

#include "common/variant.h"

namespace ZVKS_NS::estimate {

// The processor's reciprocal estimate, relative error at most 1.5 * 2^-12.
inline __m128 reciprocal(__m128 d) { return _mm_rcp_ps(d); }

// The estimate rounded to 8 significant bits (relative error below 1.2 * 2^-8). Its products with operands of up
// to 16 significant bits are exact, so the quotient series below loses nothing but its last two roundings: an
// exact quotient of such operands (k + 1/2 included) comes out within one unit in the last place, and a power of
// two has an exact reciprocal, whatever estimate the processor delivers.
inline __m128 shortReciprocal(__m128 d) {
  const __m128i kRound = _mm_set1_epi32(0x8000);
  const __m128i kKeep = _mm_set1_epi32(static_cast<int>(0xffff0000u));
  const __m128i bits = _mm_castps_si128(_mm_rcp_ps(d));
  return _mm_castsi128_ps(_mm_and_si128(_mm_add_epi32(bits, kRound), kKeep));
}

// One Newton step on a reciprocal estimate r of d: (2 - d * r) * r.
inline __m128 newtonReciprocal(__m128 d, __m128 r) {
  return _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(2.0f), _mm_mul_ps(d, r)), r);
}

// n / d from a reciprocal estimate r of d: e = 1 - d * r, q0 = n * r, q1 = q0 + e * q0, q2 = (e * e) * q1 + q1.
// The error of r is left as e^4 relative, which is below a unit in the last place for |e| <= 2^-6.
inline __m128 refinedQuotient(__m128 n, __m128 d, __m128 r) {
  const __m128 e = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(d, r));
  const __m128 q0 = _mm_mul_ps(n, r);
  const __m128 q1 = _mm_add_ps(q0, _mm_mul_ps(e, q0));
  return _mm_add_ps(_mm_mul_ps(_mm_mul_ps(e, e), q1), q1);
}

// sqrt(f) * 2 * half from the processor's reciprocal-square-root estimate and one Newton step:
// (f * r) * ((3 - r * (f * r)) * half). Relative error below 2^-20 for any estimate within 1.5 * 2^-12.
inline __m128 newtonRoot(__m128 f, __m128 half) {
  const __m128 r = _mm_rsqrt_ps(f);
  const __m128 fr = _mm_mul_ps(f, r);
  return _mm_mul_ps(fr, _mm_mul_ps(_mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(r, fr)), half));
}

}  // namespace ZVKS_NS::estimate

namespace ZVKS_NS::estimate {

// n / d from a reciprocal estimate r of d with one second-order correction: e = 1 - d * r, q0 = n * r,
// q = q0 + (e * q0 + q0) * e. Relative error about 3 * 2^-24 for an estimate within 1.5 * 2^-12.
inline __m128 correctedQuotient(__m128 n, __m128 d, __m128 r) {
  const __m128 e = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(d, r));
  const __m128 q0 = _mm_mul_ps(n, r);
  return _mm_add_ps(q0, _mm_mul_ps(_mm_add_ps(_mm_mul_ps(e, q0), q0), e));
}

}  // namespace ZVKS_NS::estimate
