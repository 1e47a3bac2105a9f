// threshold_rules.h: the rules of the threshold kernels, one per kind, each applied by transform().
//
// A rule maps one element to its result and nothing else, so a kernel is a rule and the transform that applies
// it. Floating-point comparisons are the IEEE ones, and which operand a comparison yields on a NaN or on equal
// values (+0 against -0) is part of each rule. Replacement values and elements that stay pass bit for bit.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "common/variant.h"
#include "zvks.h"

namespace ZVKS_NS {

// The level replaces the elements beyond it: x < L ? x : L (lowering) or x > L ? x : L (raising). A NaN element
// gets the level, a NaN level goes everywhere, and an element equal to the level gets the level's zero.
template <typename T, bool Lower>
struct ClampToLevel {
  T level;
  T element(T x) const {
    if constexpr (Lower) {
      return x < level ? x : level;
    } else {
      return x > level ? x : level;
    }
  }
};

// Elements not at or above the level (below it, NaN, or against a NaN level) become the value.
template <typename T>
struct ReplaceBelow {
  T level, value;
  T element(T x) const { return level <= x ? x : value; }
};

// Elements above the level become the value; NaNs stay.
template <typename T>
struct ReplaceAbove {
  T level, value;
  T element(T x) const { return x > level ? value : x; }
};

// Both at once. Where crossed levels put an element below the lower and above the upper level, the below value
// wins, as does a NaN element.
template <typename T>
struct ReplaceOutside {
  T levelBelow, valueBelow, levelAbove, valueAbove;
  T element(T x) const {
    if (!(levelBelow <= x)) return valueBelow;
    return x > levelAbove ? valueAbove : x;
  }
};

// 0 - level in the element's own arithmetic: integers wrap (the most negative level is its own negation), and a
// zero level of either sign gives +0.
template <typename T>
constexpr T negated(T level) {
  if constexpr (std::is_integral_v<T>) {
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(0u - static_cast<U>(level)));
  } else {
    return T{0} - level;
  }
}

// Limits the magnitude to the level, keeping the sign: the smaller of x and L, then the larger of that and -L.
// A NaN element becomes L; a negative level turns every element into -L.
template <typename T>
struct LimitMagnitude {
  T level;
  T element(T x) const {
    const T y = x < level ? x : level;
    const T n = negated(level);
    return y > n ? y : n;
  }
};

// Raises an integer's magnitude to the level, keeping the sign (0 counts as positive). A level of 0 or below
// leaves every element as it is.
template <typename T>
struct RaiseIntegerMagnitude {
  T level;
  T element(T x) const {
    if (level <= 0) return x;
    if (x >= 0) return x > level ? x : level;
    const T n = static_cast<T>(-level);
    return x < n ? x : n;
  }
};

// Raises a float's magnitude to the level: the larger of |x| and L, then x's sign bit set into it. A NaN
// element becomes the level with the NaN's sign; -0.0 becomes -L.
template <typename T>
struct RaiseFloatMagnitude {
  using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
  static constexpr Bits kSign = Bits{1} << (8 * sizeof(T) - 1);
  T level;
  T element(T x) const {
    const Bits bits = std::bit_cast<Bits>(x);
    const T m = std::bit_cast<T>(static_cast<Bits>(bits & ~kSign));
    const T larger = m > level ? m : level;
    return std::bit_cast<T>(static_cast<Bits>(std::bit_cast<Bits>(larger) | (bits & kSign)));
  }
};

// The squared magnitude of a complex element: exact for 16-bit parts (up to 2^31), else each product and the
// sum rounded to the parts' precision.
inline int64_t squaredMagnitude(Zvks16sc x) { return int64_t{x.re} * x.re + int64_t{x.im} * x.im; }
inline float squaredMagnitude(Zvks32fc x) { return x.re * x.re + x.im * x.im; }
inline double squaredMagnitude(Zvks64fc x) { return x.re * x.re + x.im * x.im; }

// Complex elements whose magnitude is below the level's (an element or level with a NaN counts as not below)
// become the value.
template <typename C, typename S>
struct ReplaceBelowMagnitude {
  S levelSquared;
  C value;
  C element(C x) const { return squaredMagnitude(x) < levelSquared ? value : x; }
};

// Those whose magnitude is not at or below the level's (above it, or with a NaN) become the value.
template <typename C, typename S>
struct ReplaceAboveMagnitude {
  S levelSquared;
  C value;
  C element(C x) const { return squaredMagnitude(x) <= levelSquared ? x : value; }
};

}  // namespace ZVKS_NS
