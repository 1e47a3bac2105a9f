// mul_by_constant_32s.cpp: 32-bit multiply by a constant, from the exact 64-bit product.
//
// The lanes form the products of the even and the odd elements as 64-bit lanes and apply the scale case there;
// the element forms take the same steps on int64_t.
#include <cstdint>
#include <limits>

#include "arith/elementwise.h"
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
using simd::I64x2;

// Products reach 2^62: from 2^-63 every one rounds to 0 (the one tie 2^62 at 63 to the even 0); from 2^32 every
// nonzero one saturates.
constexpr ScaleLimits kProductLimits{62, 32};

// A scale case of the 64-bit product: element(p) on one product, lanes(p) on two, each giving the result as the
// low half of a 64-bit lane.
template <typename Case>
struct ByConstant {
  Case scaleCase;
  int32_t element(int32_t x, int32_t c) const { return scaleCase.element(int64_t{x} * c); }
  I32x4 block(I32x4 x, I32x4 c) const {
    const I64x2 even = scaleCase.lanes(multiplyEvenLanes(x, c));
    const I64x2 odd = scaleCase.lanes(multiplyEvenLanes(simd::oddLanesDown(x), c));
    return interleaveLow32(even, odd);
  }
};

struct Saturated {
  static int32_t element(int64_t p) { return saturate<int32_t>(p); }
  static I64x2 lanes(I64x2 p) { return saturateToLow32(p); }
};

// s = 1..62: p + 2^(s-1) - 1 + bit s of p stays below 2^63.
struct Rounded {
  explicit Rounded(int s) : s_(s), count_(simd::countOf(s)), bias_(simd::splatI64x2((int64_t{1} << (s - 1)) - 1)) {}
  int32_t element(int64_t p) const { return saturate<int32_t>(shiftRightHalfEven(p, s_)); }
  I64x2 lanes(I64x2 p) const {
    const I64x2 keptParity = shiftRightLogical(p, count_) & simd::splatI64x2(1);
    return saturateToLow32(shiftRightArithmetic(p + bias_ + keptParity, count_));
  }

 private:
  int s_;
  simd::Count count_;
  I64x2 bias_;
};

// n = 1..31: the product clamped to 32 bits first, so that its shift stays within 64 bits, then clamped again.
struct Shifted {
  explicit Shifted(int n) : n_(n), count_(simd::countOf(n)) {}
  int32_t element(int64_t p) const { return shiftLeftSaturate<int32_t>(saturate<int32_t>(p), n_); }
  I64x2 lanes(I64x2 p) const { return saturateToLow32(shiftLeft(signExtendLow32(saturateToLow32(p)), count_)); }

 private:
  int n_;
  simd::Count count_;
};

// From scale -32 down only the sign of the product is left; the constant is not 0 here.
struct ProductSign {
  static int32_t element(int32_t x, int32_t c) {
    const int64_t p = int64_t{x} * c;
    return p > 0 ? std::numeric_limits<int32_t>::max() : p < 0 ? std::numeric_limits<int32_t>::min() : 0;
  }
  static I32x4 block(I32x4 x, I32x4 c) {
    const I32x4 bound = simd::shiftRightArithmetic<31>(x ^ c) ^ simd::splatI32x4(std::numeric_limits<int32_t>::max());
    return andNot(equalMask(x, simd::splatI32x4(0)), bound);
  }
};

// dst[i] = scaled(src[i] * val), val not 0; the all-zero case through the zero entry.
ZvksStatus multiplyByConstant(const int32_t* src, int32_t val, int32_t* dst, int len, int scaleFactor) {
  const WithConstant<int32_t> operands{src, val};
  const Scale chosen = scaleFactor > 0 ? chooseScale(scaleFactor, kProductLimits.zeroAbove)
                                       : chooseScale(scaleFactor, kProductLimits.signFrom);
  switch (chosen.kind) {
    case ScaleCase::none:
      elementwise(operands, ByConstant<Saturated>{}, dst, len);
      break;
    case ScaleCase::right:
      elementwise(operands, ByConstant<Rounded>{Rounded{chosen.count}}, dst, len);
      break;
    case ScaleCase::zero:
      return ZVKS_VARIANT(zvksZero_32s)(dst, len);
    case ScaleCase::left:
      elementwise(operands, ByConstant<Shifted>{Shifted{chosen.count}}, dst, len);
      break;
    case ScaleCase::leftSaturate:
      elementwise(operands, ProductSign{}, dst, len);
      break;
  }
  return zvksStsOk;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

ZvksStatus ZVKS_VARIANT(zvksMulC_32s_Sfs)(const int32_t* pSrc, int32_t val, int32_t* pDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pDst), checkLength(len)); s != zvksStsOk) return s;
  if (val == 0) return ZVKS_VARIANT(zvksZero_32s)(pDst, len);
  if (scaleFactor == 0 && val == 1) return ZVKS_VARIANT(zvksCopy_32s)(pSrc, pDst, len);
  return multiplyByConstant(pSrc, val, pDst, len, scaleFactor);
}

ZvksStatus ZVKS_VARIANT(zvksMulCInplace_32s_Sfs)(int32_t val, int32_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  if (val == 0) return ZVKS_VARIANT(zvksZero_32s)(pSrcDst, len);
  if (scaleFactor == 0 && val == 1) return zvksStsOk;
  return multiplyByConstant(pSrcDst, val, pSrcDst, len, scaleFactor);
}

}  // extern "C"
