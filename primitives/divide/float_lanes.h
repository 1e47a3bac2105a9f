// float_lanes.h: one floating-point element through the estimate-based steps, and the tests that decide whether
// an element may take them. A broadcast value goes through all four lanes, so no lane computes on anything else.
#pragma once

#include <emmintrin.h>

#include <bit>
#include <cstdint>

#include "common/variant.h"
#include "divide/estimates.h"

namespace ZVKS_NS::floatlane {

inline uint32_t exponentField(float v) { return (std::bit_cast<uint32_t>(v) >> 23) & 0xff; }
inline uint32_t exponentField(double v) { return static_cast<uint32_t>(std::bit_cast<uint64_t>(v) >> 52) & 0x7ff; }

// Normal and not infinite or NaN.
inline bool isNormal(double v) {
  const uint32_t e = exponentField(v);
  return e != 0 && e != 0x7ff;
}

// Whether a / b may come from the reciprocal estimate: both magnitudes from 2^-62 to below 2^63 (a may be 0), so the
// estimate is finite and nonzero and no intermediate value leaves the normal range.
inline bool estimateServes(float a, float b) {
  constexpr uint32_t kLow = 127 - 62, kHigh = 127 + 62;
  const uint32_t eb = exponentField(b), ea = exponentField(a);
  return eb >= kLow && eb <= kHigh && (a == 0.0f || (ea >= kLow && ea <= kHigh));
}

inline float correctedQuotient(float a, float b) {
  const __m128 d = _mm_set1_ps(b);
  return _mm_cvtss_f32(estimate::correctedQuotient(_mm_set1_ps(a), d, estimate::reciprocal(d)));
}

// (2 - d * r) * r from the processor's estimate r of 1 / d.
inline float newtonReciprocal(float d) {
  const __m128 v = _mm_set1_ps(d);
  return _mm_cvtss_f32(estimate::newtonReciprocal(v, estimate::reciprocal(v)));
}

}  // namespace ZVKS_NS::floatlane
