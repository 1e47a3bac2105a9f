// mul_inplace_32s.cpp: 32-bit multiply in place, in double precision.
//
// The scaled product is (pSrc[i] * 2^-s) * pSrcDst[i] in double precision, clamped to the 32-bit range and rounded
// to nearest with ties to even. The scaling is exact; the product is exact while it has at most 53 significant
// bits, which covers scale 0, every negative scale and every product below 2^53; beyond that its rounding to
// double precision can move the result by one unit from the exact rule, and callers rely on these bits.
#include <emmintrin.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "arith/elementwise.h"
#include "arith/kernels.h"
#include "arith/lanes.h"
#include "arith/scaled_body.h"
#include "arith/variants.h"
#include "common/checks.h"
#include "common/mxcsr.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

using simd::F64x2;
using simd::I32x4;

constexpr double kUpper = 2147483647.0;
constexpr double kLower = -2147483648.0;

// Products reach 2^62: from 2^-63 every one rounds to 0, from 2^32 every nonzero one saturates.
constexpr ScaleLimits kProductLimits{62, 32};

// Plain comparisons rather than std::min and std::max: a standard-library inline shared by the levels could be
// merged into one level's code by the linker.
inline double clamp(double t) {
  const double upper = t < kUpper ? t : kUpper;
  return upper > kLower ? upper : kLower;
}
inline F64x2 clamp(F64x2 t) { return max(min(t, simd::splatF64x2(kUpper)), simd::splatF64x2(kLower)); }

// 2^-s from its bit pattern, exact for every s in -31..62.
inline double powerOfTwo(int minusS) { return std::bit_cast<double>(static_cast<uint64_t>(1023 + minusS) << 52); }

// Scale 0: a product within the range is exact in double precision, one beyond it stays beyond; truncation is
// then exact, whatever the rounding mode.
struct ClampedProduct {
  static int32_t element(int32_t x, int32_t y) { return static_cast<int32_t>(clamp(double(x) * double(y))); }
  static I32x4 block(I32x4 x, I32x4 y) {
    return truncateToI32x4(clamp(lowToF64x2(x) * lowToF64x2(y)), clamp(highToF64x2(x) * highToF64x2(y)));
  }
};

// The caller's rounding mode is set to nearest around the kernel (MxcsrRoundingGuard), so the conversions round
// to nearest with ties to even.
struct ScaledProduct {
  F64x2 factor;
  int32_t element(int32_t x, int32_t y) const {
    const double t = clamp((double(x) * _mm_cvtsd_f64(factor.v)) * double(y));
    return _mm_cvtsd_si32(_mm_set_sd(t));
  }
  I32x4 block(I32x4 x, I32x4 y) const {
    return roundToI32x4(clamp((lowToF64x2(x) * factor) * lowToF64x2(y)),
                        clamp((highToF64x2(x) * factor) * highToF64x2(y)));
  }
};

// The scales from -32 down: only the sign of the exact product is left.
struct ProductSign {
  static int32_t element(int32_t x, int32_t y) {
    const int64_t p = int64_t{x} * y;
    return p > 0 ? std::numeric_limits<int32_t>::max() : p < 0 ? std::numeric_limits<int32_t>::min() : 0;
  }
  static I32x4 block(I32x4 x, I32x4 y) {
    const I32x4 zero = simd::splatI32x4(0);
    const I32x4 eitherZero = equalMask(x, zero) | equalMask(y, zero);
    const I32x4 negative = simd::shiftRightArithmetic<31>(x ^ y);
    return andNot(eitherZero, negative ^ simd::splatI32x4(std::numeric_limits<int32_t>::max()));
  }
};

void productSign(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  elementwise(Pairwise<int32_t>{pSrc, pSrcDst}, ProductSign{}, pSrcDst, len);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksMulInplace_32s_Sfs0)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  elementwise(Pairwise<int32_t>{pSrc, pSrcDst}, ClampedProduct{}, pSrcDst, len);
}

void ZVKS_VARIANT(ownzvksMulInplace_32s_Sfs)(const int32_t* pSrc, int32_t* pSrcDst, int len, int s) {
  const MxcsrRoundingGuard nearest(kMxcsrRoundNearest);
  elementwise(Pairwise<int32_t>{pSrc, pSrcDst}, ScaledProduct{simd::splatF64x2(powerOfTwo(-s))}, pSrcDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksMulInplace_32s_Sfs)(const int32_t* pSrc, int32_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  if (scaleFactor == 0) {
    ZVKS_VARIANT(ownzvksMulInplace_32s_Sfs0)(pSrc, pSrcDst, len);
    return zvksStsOk;
  }
  if (scaleFactor > kProductLimits.zeroAbove) return ZVKS_VARIANT(zvksZero_32s)(pSrcDst, len);
  if (scaleFactor <= -kProductLimits.signFrom) {
    productSign(pSrc, pSrcDst, len);
    return zvksStsOk;
  }
  ZVKS_VARIANT(ownzvksMulInplace_32s_Sfs)(pSrc, pSrcDst, len, scaleFactor);
  return zvksStsOk;
}

}  // extern "C"
