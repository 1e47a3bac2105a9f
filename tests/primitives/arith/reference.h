// reference.h: the arithmetic's defining formulas in __int128 and long double, sharing no code with the library.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace zvks_test {

using Wide = __int128;

template <typename Out>
Out saturateTo(Wide v) {
  const Wide lo = std::numeric_limits<Out>::min();
  const Wide hi = std::numeric_limits<Out>::max();
  return static_cast<Out>(v < lo ? lo : v > hi ? hi : v);
}

// The scale-factor rule: v * 2^-scale rounded to nearest with ties to even, saturated to Out. Exact values here
// stay below 2^64 in magnitude, so right shifts beyond 80 and left shifts beyond 64 are at their limits.
template <typename Out>
Out scaled(Wide v, int scale) {
  if (scale >= 0) {
    const int s = scale > 80 ? 80 : scale;
    const Wide unit = Wide{1} << s;
    Wide q = v >> s;  // floor division: the shift of a signed __int128 is arithmetic
    const Wide r = v - q * unit;
    if (2 * r > unit || (2 * r == unit && (q & 1) != 0)) q += 1;
    return saturateTo<Out>(q);
  }
  const int64_t n = -static_cast<int64_t>(scale);
  if (v == 0) return 0;
  if (n >= 64) return v > 0 ? std::numeric_limits<Out>::max() : std::numeric_limits<Out>::min();
  return saturateTo<Out>(v * (Wide{1} << n));
}

// x shifted left by c, keeping the low bits of T; c of the width or more gives 0.
template <typename T>
T shiftedLeft(T x, int c) {
  if (c >= static_cast<int>(8 * sizeof(T))) return 0;
  using U = std::make_unsigned_t<T>;
  const Wide product = static_cast<Wide>(static_cast<U>(x)) * (Wide{1} << c);
  return static_cast<T>(static_cast<U>(product & std::numeric_limits<U>::max()));
}

// x divided by 2^c, rounded toward minus infinity (the sign fill from the width up); unsigned x: zeros enter.
template <typename T>
T shiftedRight(T x, int c) {
  const int width = 8 * sizeof(T);
  if constexpr (std::is_signed_v<T>) {
    if (c >= width) return x < 0 ? -1 : 0;
    return static_cast<T>(Wide{x} >> c);
  } else {
    if (c >= width) return 0;
    return static_cast<T>(Wide{x} >> c);
  }
}

// The double-precision product of the in-place 32-bit multiply: the exact product rounded once to double
// precision, scaled, clamped and rounded to nearest even; exact at scale 0 and below -31.
inline int32_t doublePrecisionProduct(int32_t src, int32_t srcDst, int scale) {
  const Wide p = Wide{src} * srcDst;
  if (scale == 0 || scale < -31 || scale > 62) return scaled<int32_t>(p, scale);
  const long double exact = static_cast<long double>(static_cast<int64_t>(p));  // 64-bit significand: exact
  const double rounded = static_cast<double>(exact);
  const double d = std::ldexp(rounded, -scale);
  const double clamped = d > 2147483647.0 ? 2147483647.0 : d < -2147483648.0 ? -2147483648.0 : d;
  return static_cast<int32_t>(std::nearbyint(clamped));
}

// |x| as the bit pattern with the sign bit cleared.
template <typename F>
F magnitude(F x) {
  using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
  Bits b;
  std::memcpy(&b, &x, sizeof b);
  b &= ~(Bits{1} << (8 * sizeof(F) - 1));
  std::memcpy(&x, &b, sizeof b);
  return x;
}

template <typename T>
T saturatedAbs(T x) {
  return saturateTo<T>(x < 0 ? -Wide{x} : Wide{x});
}

}  // namespace zvks_test
