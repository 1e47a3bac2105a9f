// scale_rules.h: the scale-factor rule applied to exact 32-bit values, one rule per scale case.
//
// The rule is: exact value times 2^-scale, rounded to nearest with ties to even, saturated to the destination.
// Each case has a rule type with an element form on one exact value, and block forms: block16 for 16-bit
// results of a combination (combine.h), lanes for 32-bit results. Their element forms go through the shared
// integer helpers; their block forms are the lane arithmetic of the same rule.
#pragma once

#include <cstdint>
#include <limits>

#include "arith/combine.h"
#include "arith/lanes.h"
#include "common/saturate.h"
#include "common/shift.h"
#include "common/variant.h"

namespace ZVKS_NS {

// Scale 0: the exact value, saturated.
struct Exact {
  template <typename Out>
  static Out element(int32_t v) {
    return saturate<Out>(v);
  }
  template <typename Combine>
  static simd::I16x8 block16(Combine, simd::I16x8 x, simd::I16x8 y) {
    return Combine::saturated(x, y);
  }
  static simd::I32x4 lanes(simd::I32x4 v) { return v; }
};

// Scale s > 0: (v + 2^(s-1) - 1 + bit s of v) >> s, which rounds v / 2^s to nearest with ties to even. The sum
// stays within 32 bits for every exact value of a 16-bit pair and s up to 30.
struct HalfEven {
  explicit HalfEven(int s) : s_(s), count_(simd::countOf(s)), bias_(simd::splatI32x4((int32_t{1} << (s - 1)) - 1)) {}
  template <typename Out>
  Out element(int32_t v) const {
    return saturate<Out>(shiftRightHalfEven(v, s_));
  }
  template <typename Combine>
  simd::I16x8 block16(Combine, simd::I16x8 x, simd::I16x8 y) const {
    const simd::I32x8 v = Combine::wide(x, y);
    return simd::packSaturate({lanes(v.lo), lanes(v.hi)});
  }
  simd::I32x4 lanes(simd::I32x4 v) const {
    const simd::I32x4 keptParity = shiftRightLogical(v, count_) & simd::splatI32x4(1);
    return shiftRightArithmetic(v + bias_ + keptParity, count_);
  }

 private:
  int s_;
  simd::Count count_;
  simd::I32x4 bias_;
};

// Scale -n, n = 1..15, into 16 bits: a value saturated to 16 bits keeps its sign and stays saturated once shifted
// left, so the lanes shift the saturated value, which cannot leave 32 bits.
struct ShiftLeft16 {
  explicit ShiftLeft16(int n) : n_(n), count_(simd::countOf(n)) {}
  template <typename Out>
  Out element(int32_t v) const {
    return shiftLeftSaturate<Out>(v, n_);
  }
  template <typename Combine>
  simd::I16x8 block16(Combine, simd::I16x8 x, simd::I16x8 y) const {
    const simd::I32x8 v = signExtend(Combine::saturated(x, y));
    return simd::packSaturate({shiftLeft(v.lo, count_), shiftLeft(v.hi, count_)});
  }

 private:
  int n_;
  simd::Count count_;
};

// Scale -n, n = 1..30, into 32 bits: v << n where that is exact, else the bound on v's side.
struct ShiftLeft32 {
  explicit ShiftLeft32(int n)
      : n_(n),
        count_(simd::countOf(n)),
        upper_(simd::splatI32x4(std::numeric_limits<int32_t>::max() >> n)),
        lower_(simd::splatI32x4(std::numeric_limits<int32_t>::min() >> n)) {}
  template <typename Out>
  Out element(int32_t v) const {
    return shiftLeftSaturate<Out>(v, n_);
  }
  simd::I32x4 lanes(simd::I32x4 v) const {
    const simd::I32x4 shifted = shiftLeft(v, count_);
    const simd::I32x4 high =
        select(greaterMask(v, upper_), simd::splatI32x4(std::numeric_limits<int32_t>::max()), shifted);
    return select(greaterMask(lower_, v), simd::splatI32x4(std::numeric_limits<int32_t>::min()), high);
  }

 private:
  int n_;
  simd::Count count_;
  simd::I32x4 upper_;
  simd::I32x4 lower_;
};

// Scales so negative that every nonzero value saturates: 0, or the bound of v's sign.
struct SignOnly {
  template <typename Out>
  static Out element(int32_t v) {
    return v > 0 ? std::numeric_limits<Out>::max() : v < 0 ? std::numeric_limits<Out>::min() : Out{0};
  }
  template <typename Combine>
  static simd::I16x8 block16(Combine, simd::I16x8 x, simd::I16x8 y) {
    const simd::I16x8 v = Combine::saturated(x, y);                   // saturation keeps the sign and zero
    const simd::I16x8 bound = simd::splatI16x8(32767) - signMask(v);  // 32767 + 1 wraps to -32768
    return andNot(equalMask(v, simd::splatI16x8(0)), bound);
  }
  static simd::I32x4 lanes(simd::I32x4 v) {
    const simd::I32x4 zero = simd::splatI32x4(0);
    return (greaterMask(v, zero) & simd::splatI32x4(std::numeric_limits<int32_t>::max())) |
           (greaterMask(zero, v) & simd::splatI32x4(std::numeric_limits<int32_t>::min()));
  }
};

// A combination of two 16-bit elements under a rule, into 16 bits.
template <typename Combine, typename Rule>
struct Scaled16 {
  Rule rule;
  int16_t element(int16_t x, int16_t y) const { return rule.template element<int16_t>(Combine::exact(x, y)); }
  simd::I16x8 block(simd::I16x8 x, simd::I16x8 y) const { return rule.block16(Combine{}, x, y); }
};

// A combination of two 16-bit elements under a rule, into 32 bits.
template <typename Combine, typename Rule>
struct Scaled32 {
  Rule rule;
  int32_t element(int16_t x, int16_t y) const { return rule.template element<int32_t>(Combine::exact(x, y)); }
  simd::I32x8 block(simd::I16x8 x, simd::I16x8 y) const {
    const simd::I32x8 v = Combine::wide(x, y);
    return {rule.lanes(v.lo), rule.lanes(v.hi)};
  }
};

}  // namespace ZVKS_NS
