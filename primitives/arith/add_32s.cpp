// add_32s.cpp: saturating 32-bit add, three-operand and in place, with its scale cases.
//
// The exact sum needs 33 bits. The lanes never widen: each case has a 32-bit method that gives the exactly rounded
// and saturated result, and the element forms take the exact sum in 64 bits.
#include <cstdint>
#include <limits>

#include "arith/elementwise.h"
#include "arith/kernels.h"
#include "arith/lanes.h"
#include "arith/scaled_body.h"
#include "arith/variants.h"
#include "common/checks.h"
#include "common/saturate.h"
#include "common/shift.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

using simd::I32x4;

// Sums reach 2^32 in magnitude: from 2^-33 every one rounds to 0, from 2^31 every nonzero one saturates.
constexpr ScaleLimits kSumLimits{32, 31};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

inline int64_t exactSum(int32_t x, int32_t y) { return int64_t{x} + y; }

// The wrapped sum is right unless both addends have one sign and the sum the other; then the bound of that sign.
struct SaturatingSum {
  static int32_t element(int32_t x, int32_t y) { return saturate<int32_t>(exactSum(x, y)); }
  static I32x4 block(I32x4 x, I32x4 y) {
    const I32x4 t = x + y;
    const I32x4 overflow = simd::shiftRightArithmetic<31>((x ^ t) & (y ^ t));
    const I32x4 bound = simd::shiftRightArithmetic<31>(x) ^ simd::splatI32x4(kMax);
    return select(overflow, bound, t);
  }
};

// Halves of halves: (x >> 1) + (y >> 1) cannot overflow; the dropped bits and the tie rule add 0 or 1.
struct HalvedSum {
  static int32_t element(int32_t x, int32_t y) { return static_cast<int32_t>(shiftRightHalfEven(exactSum(x, y), 1)); }
  static I32x4 block(I32x4 x, I32x4 y) {
    const I32x4 one = simd::splatI32x4(1);
    const I32x4 h = simd::shiftRightArithmetic<1>(x) + simd::shiftRightArithmetic<1>(y);
    return h + simd::shiftRightLogical<1>((x & one) + (y & one) + (h & one));
  }
};

// s = 2..32: the sum as 4q + l with q = floor(sum / 4) (31 bits) and l = 0..3; then the rounding of q + l/4 by
// 2^(s-2), whose bias 2^(s-1) - 1 and kept-parity bit meet l in an unsigned lane before the division by 4.
struct RoundedSum {
  explicit RoundedSum(int s)
      : s_(s),
        quarterCount_(simd::countOf(s - 2)),
        bias_(simd::splatI32x4(static_cast<int32_t>((uint32_t{1} << (s - 1)) - 1))) {}
  int32_t element(int32_t x, int32_t y) const { return saturate<int32_t>(shiftRightHalfEven(exactSum(x, y), s_)); }
  I32x4 block(I32x4 x, I32x4 y) const {
    const I32x4 three = simd::splatI32x4(3);
    const I32x4 lowBits = (x & three) + (y & three);
    const I32x4 q =
        simd::shiftRightArithmetic<2>(x) + simd::shiftRightArithmetic<2>(y) + simd::shiftRightLogical<2>(lowBits);
    const I32x4 keptParity = shiftRightLogical(q, quarterCount_) & simd::splatI32x4(1);
    const I32x4 carry = simd::shiftRightLogical<2>((lowBits & three) + bias_ + keptParity);
    return shiftRightArithmetic(q + carry, quarterCount_);
  }

 private:
  int s_;
  simd::Count quarterCount_;
  I32x4 bias_;
};

// n = 1..31: the wrapped sum shifted left when the top n + 1 bits of it agree with the exact sum's sign, else
// the bound of that sign. From n = 31 up that leaves only the sign.
struct ShiftedSum {
  explicit ShiftedSum(int n)
      : n_(n), count_(simd::countOf(n)), topBits_(simd::splatI32x4(std::numeric_limits<int32_t>::min() >> n)) {}
  int32_t element(int32_t x, int32_t y) const { return shiftLeftSaturate<int32_t>(exactSum(x, y), n_); }
  I32x4 block(I32x4 x, I32x4 y) const {
    const I32x4 t = x + y;
    const I32x4 signsDiffer = simd::shiftRightArithmetic<31>(x ^ y);
    const I32x4 sign = simd::shiftRightArithmetic<31>(select(signsDiffer, t, x));
    const I32x4 fits = equalMask(t & topBits_, sign & topBits_);
    return select(fits, shiftLeft(t, count_), sign ^ simd::splatI32x4(kMax));
  }

 private:
  int n_;
  simd::Count count_;
  I32x4 topBits_;
};

constexpr int kSignOnlyShift = 31;

void sumSign(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len) {
  elementwise(Pairwise<int32_t>{pSrc1, pSrc2}, ShiftedSum{kSignOnlyShift}, pDst, len);
}
void sumSignInPlace(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  elementwise(Pairwise<int32_t>{pSrcDst, pSrc}, ShiftedSum{kSignOnlyShift}, pSrcDst, len);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksAdd_32s_Sfs0)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len) {
  elementwise(Pairwise<int32_t>{pSrc1, pSrc2}, SaturatingSum{}, pDst, len);
}
void ZVKS_VARIANT(ownzvksAdd_32s_Sfs1)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len) {
  elementwise(Pairwise<int32_t>{pSrc1, pSrc2}, HalvedSum{}, pDst, len);
}
void ZVKS_VARIANT(ownzvksAdd_32s_SfsPos)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int s) {
  elementwise(Pairwise<int32_t>{pSrc1, pSrc2}, RoundedSum{s}, pDst, len);
}
void ZVKS_VARIANT(ownzvksAdd_32s_SfsNeg)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int n) {
  elementwise(Pairwise<int32_t>{pSrc1, pSrc2}, ShiftedSum{n}, pDst, len);
}

void ZVKS_VARIANT(ownzvksAddInplace_32s_Sfs0)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  elementwise(Pairwise<int32_t>{pSrcDst, pSrc}, SaturatingSum{}, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksAddInplace_32s_Sfs1)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  elementwise(Pairwise<int32_t>{pSrcDst, pSrc}, HalvedSum{}, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksAddInplace_32s_SfsPos)(const int32_t* pSrc, int32_t* pSrcDst, int len, int s) {
  elementwise(Pairwise<int32_t>{pSrcDst, pSrc}, RoundedSum{s}, pSrcDst, len);
}
void ZVKS_VARIANT(ownzvksAddInplace_32s_SfsNeg)(const int32_t* pSrc, int32_t* pSrcDst, int len, int n) {
  elementwise(Pairwise<int32_t>{pSrcDst, pSrc}, ShiftedSum{n}, pSrcDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksAdd_32s_Sfs)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len,
                                         int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  static constexpr CaseKernels<const int32_t*, const int32_t*, int32_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksAdd_32s_Sfs0), ZVKS_VARIANT(ownzvksAdd_32s_Sfs1), ZVKS_VARIANT(ownzvksAdd_32s_SfsPos),
      ZVKS_VARIANT(ownzvksAdd_32s_SfsNeg), sumSign};
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_32s), pDst, len, pSrc1, pSrc2, pDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksAddInplace_32s_Sfs)(const int32_t* pSrc, int32_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  static constexpr CaseKernels<const int32_t*, int32_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksAddInplace_32s_Sfs0), ZVKS_VARIANT(ownzvksAddInplace_32s_Sfs1),
      ZVKS_VARIANT(ownzvksAddInplace_32s_SfsPos), ZVKS_VARIANT(ownzvksAddInplace_32s_SfsNeg), sumSignInPlace};
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_32s), pSrcDst, len, pSrc, pSrcDst, len);
}

}  // extern "C"
