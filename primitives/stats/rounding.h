// rounding.h: a double-precision sum, scaled by a power of two, as a saturated 32-bit integer.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS {

// x rounded to nearest with ties to even (the caller runs in that mode), saturated to 32 bits: equal to rounding
// first and saturating afterwards.
inline int32_t nearestSaturated32(double x) {
  if (x > 2147483647.0) return INT32_MAX;
  if (x < -2147483648.0) return INT32_MIN;
  return _mm_cvtsd_si32(_mm_set_sd(x));
}

// sum * factor as above; a zero sum gives 0 even where the factor is infinite.
inline int32_t scaledSaturated32(double sum, double factor) {
  return sum == 0.0 ? 0 : nearestSaturated32(sum * factor);
}

}  // namespace ZVKS_NS
