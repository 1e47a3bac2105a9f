// exact_quotient.h: dividend * 2^-scale / divisor rounded to nearest, ties to even, and saturated, in __int128.
#pragma once

#include <cstdint>
#include <limits>

namespace zvks_test {

template <typename T>
T saturated(__int128 v) {
  if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  return static_cast<T>(v);
}

// divisor nonzero; scale from -64 to 64.
template <typename T>
T exactQuotient(int64_t dividend, int64_t divisor, int scale) {
  __int128 num = dividend, den = divisor;
  if (scale >= 0)
    den *= static_cast<__int128>(1) << scale;
  else
    num *= static_cast<__int128>(1) << -scale;
  if (den < 0) num = -num, den = -den;
  __int128 q = num / den, r = num % den;
  if (r < 0) q -= 1, r += den;
  if (2 * r > den || (2 * r == den && (q & 1))) q += 1;
  return saturated<T>(q);
}

// What a zero divisor gives: 0 for a zero dividend, else the saturation value of the dividend's sign.
template <typename T>
T zeroDivisorValue(T dividend) {
  return dividend == 0 ? T{0} : (dividend > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min());
}

}  // namespace zvks_test
