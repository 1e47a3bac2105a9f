// constexpr_math.h: floor, ceil, sqrt, sin, cos and pow that any C++20 compiler can evaluate in a constant
// expression, for the tables that the library computes from their formulas at compile time.
//
// The standard functions are constexpr in GCC alone, which folds them correctly rounded. These give the same
// doubles: floor, ceil and sqrt are exact (sqrt correctly rounded, checked in exact arithmetic), and sin, cos and pow
// work in 113-bit binary128 and round once, so they are correctly rounded wherever the true value does not lie
// within a few binary128 units of a midpoint between two doubles. The tests compare them with the standard
// functions at every argument the tables use. Domain: finite arguments, sqrt for v >= 0 and normal; sin and cos for |x|
// below 2^20 and away from the zeros of the function; pow for x > 0 with a normal result.
#pragma once

#include <bit>
#include <cstdint>

#include "common/variant.h"

namespace ZVKS_NS {
namespace cxmath {

using Wide = __float128;  // 113 significant bits

constexpr double floor(double v) {
  constexpr double kIntegral = 4503599627370496.0;  // 2^52: every double of this size is an integer
  if (!(v < kIntegral && v > -kIntegral) || v == 0) return v;
  const double t = static_cast<double>(static_cast<int64_t>(v));  // toward zero
  return t > v ? t - 1 : t;
}

constexpr double ceil(double v) {
  constexpr double kIntegral = 4503599627370496.0;
  if (!(v < kIntegral && v > -kIntegral) || v == 0) return v;
  const double t = static_cast<double>(static_cast<int64_t>(v));
  if (t < v) return t + 1;
  return t == 0 && v < 0 ? -0.0 : t;  // the standard ceil keeps the sign of a negative fraction
}

namespace detail {

// The doubles next to a positive finite v.
constexpr double nextUp(double v) { return std::bit_cast<double>(std::bit_cast<uint64_t>(v) + 1); }
constexpr double nextDown(double v) { return std::bit_cast<double>(std::bit_cast<uint64_t>(v) - 1); }

// sum_k s^(2k+1) / (2k+1) for |s| < 1, the series of atanh (sign = +1) or atan (sign = -1).
constexpr Wide inverseHyperbolicSeries(Wide s, int sign) {
  const Wide s2 = s * s;
  Wide power = s, sum = s;
  for (int k = 3;; k += 2) {
    power *= s2 * sign;
    const Wide next = sum + power / k;
    if (next == sum) return sum;
    sum = next;
  }
}

// Machin's formula pi = 16 atan(1/5) - 4 atan(1/239), and ln 2 = 2 atanh(1/3), to binary128 precision.
inline constexpr Wide kPi =
    16 * inverseHyperbolicSeries(Wide(1) / 5, -1) - 4 * inverseHyperbolicSeries(Wide(1) / 239, -1);
inline constexpr Wide kLn2 = 2 * inverseHyperbolicSeries(Wide(1) / 3, 1);

// Taylor series of sin (first = 1) or cos (first = 0) at |r| <= pi/4.
constexpr Wide taylor(Wide r, int first) {
  const Wide r2 = r * r;
  Wide term = first == 1 ? r : Wide(1), sum = term;
  for (int n = first + 1;; n += 2) {
    term = -term * r2 / (Wide(n) * (n + 1));
    const Wide next = sum + term;
    if (next == sum) return sum;
    sum = next;
  }
}

// sin(x + quarterTurns pi/2) for a double x.
constexpr double sinShifted(double x, int quarterTurns) {
  const Wide halfPi = kPi / 2;
  const int64_t k = static_cast<int64_t>(x / (3.141592653589793 / 2) + (x < 0 ? -0.5 : 0.5));
  const Wide r = Wide(x) - Wide(k) * halfPi;
  switch (((k + quarterTurns) % 4 + 4) % 4) {
    case 0:
      return static_cast<double>(taylor(r, 1));
    case 1:
      return static_cast<double>(taylor(r, 0));
    case 2:
      return static_cast<double>(-taylor(r, 1));
    default:
      return static_cast<double>(-taylor(r, 0));
  }
}

// Natural logarithm of x > 0: x = m 2^e with m in [sqrt(1/2), sqrt(2)), log m = 2 atanh((m - 1) / (m + 1)).
constexpr Wide log(double x) {
  constexpr double kSqrtTwo = 1.4142135623730951;
  Wide m = x;
  int e = 0;
  while (m >= kSqrtTwo) m /= 2, ++e;
  while (m < kSqrtTwo / 2) m *= 2, --e;
  return e * kLn2 + 2 * inverseHyperbolicSeries((m - 1) / (m + 1), 1);
}

// e^z: z = k ln 2 + r with |r| <= ln 2 / 2, the Taylor series of e^r, then k exact doublings or halvings.
constexpr Wide exp(Wide z) {
  const int64_t k = static_cast<int64_t>(z / kLn2 + (z < 0 ? -0.5 : 0.5));
  const Wide r = z - k * kLn2;
  Wide term = 1, sum = 1;
  for (int n = 1;; ++n) {
    term = term * r / n;
    const Wide next = sum + term;
    if (next == sum) break;
    sum = next;
  }
  for (int64_t i = 0; i < k; ++i) sum *= 2;
  for (int64_t i = 0; i > k; --i) sum /= 2;
  return sum;
}

}  // namespace detail

// Correctly rounded: Newton's iteration in binary128, then a neighbour if the exact midpoint test says so (the
// square of a midpoint, 54 bits, is exact in binary128).
constexpr double sqrt(double v) {
  if (v == 0) return v;
  Wide y = 1;  // a start in [sqrt v, 2 sqrt v)
  while (y * y < v) y *= 2;
  while (y * y / 4 >= v) y /= 2;
  for (;;) {
    const Wide next = (y + v / y) / 2;
    if (next >= y) break;  // from above the iterates fall until they reach the root
    y = next;
  }
  const double r = static_cast<double>(y);
  const Wide above = (Wide(r) + detail::nextUp(r)) / 2, below = (Wide(r) + detail::nextDown(r)) / 2;
  if (above * above < v) return detail::nextUp(r);
  if (below * below > v) return detail::nextDown(r);
  return r;
}

constexpr double sin(double x) { return detail::sinShifted(x, 0); }
constexpr double cos(double x) { return detail::sinShifted(x, 1); }

// x^y for x > 0.
constexpr double pow(double x, double y) { return static_cast<double>(detail::exp(y * detail::log(x))); }

}  // namespace cxmath
}  // namespace ZVKS_NS
