// saturate.h: clamping a wider value into a narrower integer type.
#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "common/variant.h"

namespace ZVKS_NS {

// The value clamped to the range of T. Works for any integral or floating-point W; NaN gives 0.
template <typename T, typename W>
constexpr T saturate(W value) {
  static_assert(std::is_integral_v<T>);
  constexpr T lo = std::numeric_limits<T>::min();
  constexpr T hi = std::numeric_limits<T>::max();
  if constexpr (std::is_floating_point_v<W>) {
    if (__builtin_isnan(value)) return 0;
    if (value <= static_cast<W>(lo)) return lo;
    if (value >= static_cast<W>(hi)) return hi;
    return static_cast<T>(value);
  } else {
    if (std::cmp_less(value, lo)) return lo;
    if (std::cmp_greater(value, hi)) return hi;
    return static_cast<T>(value);
  }
}

}  // namespace ZVKS_NS
