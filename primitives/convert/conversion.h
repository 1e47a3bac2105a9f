// conversion.h: the one conversion template, over source, destination and rounding.
//
// A conversion is an element rule (what one source value becomes) and, for the kernels that the transforms run,
// a block rule that does the same to a vector's worth of elements. `convertElements` walks the vector: blocks
// while a whole one remains, then single elements. Which path an element takes never changes its result; the
// tests hold every block rule to its element rule.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "common/memory.h"
#include "common/saturate.h"
#include "common/variant.h"

namespace ZVKS_NS {

enum class Rounding {
  truncate,     // toward zero
  nearestEven,  // the rounding field, which the pass has set to nearest (or the caller's, where a kernel says so)
  halfAway,     // |y| + 1/2 in the source precision, truncated, the sign put back
};

// The small traits table: the destination's bounds as integers.
template <typename Dst>
struct Bounds {
  static constexpr int64_t lo = std::numeric_limits<Dst>::min();
  static constexpr int64_t hi = std::numeric_limits<Dst>::max();
};

template <typename F>
using BitsOf = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;

template <typename F>
inline BitsOf<F> bitsOf(F x) {
  BitsOf<F> b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

template <typename F>
inline F fromBits(BitsOf<F> b) {
  F x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Tested on the bits, so that no comparison raises the invalid flag.
template <typename F>
inline bool isNan(F x) {
  constexpr BitsOf<F> magnitude = std::numeric_limits<BitsOf<F>>::max() >> 1;
  return (bitsOf(x) & magnitude) > bitsOf(std::numeric_limits<F>::infinity());
}

template <typename F>
inline bool signBit(F x) {
  return (bitsOf(x) >> (sizeof(F) * 8 - 1)) != 0;
}

// y rounded to an integer. |y| is first limited to 2^62, beyond which every destination has saturated, so the
// 64-bit conversion never overflows. y is not a NaN.
template <Rounding R, typename F>
inline int64_t roundToInt64(F y) {
  constexpr F limit = F(0x1p62);
  if (y > limit) y = limit;
  if (y < -limit) y = -limit;
  const __m128d d = _mm_set_sd(static_cast<double>(y));
  if constexpr (R == Rounding::truncate) {
    return _mm_cvttsd_si64(d);
  } else if constexpr (R == Rounding::nearestEven) {
    return _mm_cvtsd_si64(d);
  } else {
    // The half is added in the source precision, in the rounding mode in force: its rounding is part of the rule.
    const F away = std::fabs(y) + F(0.5);
    const int64_t magnitude = _mm_cvttsd_si64(_mm_set_sd(static_cast<double>(away)));
    return signBit(y) ? -magnitude : magnitude;
  }
}

// The element rule of every float-to-integer conversion, for a y that is not a NaN: round, then saturate.
template <typename Dst, Rounding R, typename F>
inline Dst roundSaturate(F y) {
  return saturate<Dst>(roundToInt64<R>(y));
}

// Walks `len` elements: Block::width at a time through block(), the rest through element().
template <typename Src, typename Dst, typename Op>
inline void convertElements(const Src* src, Dst* dst, int len, const Op& op) {
  int i = 0;
  if constexpr (Op::width > 1) {
    for (; i + Op::width <= len; i += Op::width) op.block(src + i, dst + i);
  }
  for (; i < len; ++i) store<Dst>(dst + i, op.element(load<Src>(src + i)));
}

// An element rule alone, for the kernels that nothing runs: the plainest loop.
template <typename Src, typename Dst, typename Fn>
struct ElementOnly {
  static constexpr int width = 1;
  Fn fn;
  Dst element(Src x) const { return fn(x); }
  void block(const Src*, Dst*) const {}
};

template <typename Src, typename Dst, typename Fn>
inline void convertPlain(const Src* src, Dst* dst, int len, Fn fn) {
  convertElements(src, dst, len, ElementOnly<Src, Dst, Fn>{fn});
}

}  // namespace ZVKS_NS
