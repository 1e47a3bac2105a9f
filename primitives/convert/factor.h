// factor.h: the factor 2^-scale of the float-to-integer conversions.
#pragma once

#include <cmath>
#include <cstdint>

#include "common/scale.h"
#include "common/variant.h"
#include "convert/conversion.h"

namespace ZVKS_NS {

// By the 150th step the product has reached its fixed point in every rounding mode (0, the smallest subnormal,
// the largest single or infinity), so further steps change nothing.
inline constexpr int kFactorSteps = 160;

// 1.0f multiplied |scale| times by 0.5f (scale > 0) or by 2.0f (scale < 0), each product rounded in the caller's
// rounding mode: exactly 2^-scale for -127..149, and what single precision makes of it beyond.
inline float factorBySteps(int scale) {
  const float step = scale > 0 ? 0.5f : 2.0f;
  const int count = clampedMagnitude(scale, kFactorSteps);
  float factor = 1.0f;
  for (int i = 0; i < count; ++i) factor = factor * step;
  return factor;
}

// 2^-scale built in the exponent field of F, limited to 0 and infinity at the ends of the field: exact from the
// smallest normal to the largest power of two, 0 below (no subnormal), infinite above.
template <typename F>
inline F factorFromExponent(int scale) {
  constexpr int mantissaBits = std::numeric_limits<F>::digits - 1;
  constexpr int64_t bias = std::numeric_limits<F>::max_exponent - 1;
  constexpr int64_t allOnes = 2 * bias + 1;
  int64_t e = bias - int64_t{scale};
  if (e < 0) e = 0;
  if (e > allOnes) e = allOnes;
  return fromBits<F>(static_cast<BitsOf<F>>(e) << mantissaBits);
}

// Whether multiplying by the factor loses every value: 0 makes all products 0, infinity all products infinite.
template <typename F>
inline bool factorIsDegenerate(F factor) {
  return factor == F(0) || std::isinf(factor);
}

// The result at a degenerate factor, for a source that is not a NaN: a zero stays 0, an infinity goes to the bound
// of its own sign, and any other value follows the product (0, or the bound of its sign).
template <typename Dst, typename F>
inline Dst degenerateResult(F x, F factor) {
  if (x == F(0)) return 0;
  if (std::isinf(x) || std::isinf(factor)) return static_cast<Dst>(signBit(x) ? Bounds<Dst>::lo : Bounds<Dst>::hi);
  return 0;
}

}  // namespace ZVKS_NS
