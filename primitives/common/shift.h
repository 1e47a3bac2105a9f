// shift.h: the scale-factor rule on exact integers.
//
// A scaled result is the exact value times 2^-scale, rounded to nearest with ties to even and saturated. Right
// shifts of any size are legal here: beyond the width of the value they give 0 (or the rounding of 0).
#pragma once

#include <climits>
#include <cstdint>
#include <limits>

#include "common/saturate.h"
#include "common/variant.h"

namespace ZVKS_NS {

// value * 2^-shift rounded to nearest, ties to even; shift >= 0, of any size.
constexpr int64_t shiftRightHalfEven(int64_t value, int shift) {
  if (shift <= 0) return value;
  if (shift > 62) return 0;  // |value| < 2^63 <= 2^(shift+1)/2 rounds to 0, the tie 2^62 at 63 included
  const int64_t floor = value >> shift;
  const uint64_t rest = static_cast<uint64_t>(value) & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (floor & 1))) return floor + 1;
  return floor;
}

// value * 2^shift saturated to T; shift >= 0, of any size.
template <typename T>
constexpr T shiftLeftSaturate(int64_t value, int shift) {
  if (value == 0) return 0;
  if (shift >= 62) return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  const int64_t bound = int64_t{1} << (62 - shift);
  if (value >= bound || value <= -bound)
    return value > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  return saturate<T>(value * (int64_t{1} << shift));
}

// The scale-factor rule: value * 2^-scale, rounded half to even and saturated to T, for any scale.
template <typename T>
constexpr T scaleHalfEven(int64_t value, int scale) {
  if (scale >= 0) return saturate<T>(shiftRightHalfEven(value, scale));
  return shiftLeftSaturate<T>(value, scale == INT32_MIN ? INT32_MAX : -scale);
}

}  // namespace ZVKS_NS
