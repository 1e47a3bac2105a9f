// mul_by_constant_32s.cpp: 32-bit multiply by a constant, from the exact 64-bit product.
#include <cstdint>

#include "arith/elementwise.h"
#include "arith/variants.h"
#include "common/checks.h"
#include "common/scale.h"
#include "common/shift.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

// Products reach 2^62: from 2^-63 every one rounds to 0 (the one tie 2^62 at 63 to the even 0).
constexpr int kProductZeroAbove = 62;

// The scale rule on the exact 64-bit product, element by element: the product needs 64-bit lanes and a 64-bit
// arithmetic shift, which the base level's vectors lack, and nothing runs these on long vectors.
struct ScaledProduct {
  static constexpr bool kScalarOnly = true;
  int scale;
  int32_t element(int32_t x, int32_t c) const { return scaleHalfEven<int32_t>(int64_t{x} * c, scale); }
};

bool allZero(int32_t val, int scaleFactor) { return val == 0 || scaleFactor > kProductZeroAbove; }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

ZvksStatus ZVKS_VARIANT(zvksMulC_32s_Sfs)(const int32_t* pSrc, int32_t val, int32_t* pDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pDst), checkLength(len)); s != zvksStsOk) return s;
  if (allZero(val, scaleFactor)) return ZVKS_VARIANT(zvksZero_32s)(pDst, len);
  if (scaleFactor == 0 && val == 1) return ZVKS_VARIANT(zvksCopy_32s)(pSrc, pDst, len);
  elementwise(WithConstant<int32_t>{pSrc, val}, ScaledProduct{scaleFactor}, pDst, len);
  return zvksStsOk;
}

ZvksStatus ZVKS_VARIANT(zvksMulCInplace_32s_Sfs)(int32_t val, int32_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  if (allZero(val, scaleFactor)) return ZVKS_VARIANT(zvksZero_32s)(pSrcDst, len);
  if (scaleFactor == 0 && val == 1) return zvksStsOk;
  elementwise(WithConstant<int32_t>{pSrcDst, val}, ScaledProduct{scaleFactor}, pSrcDst, len);
  return zvksStsOk;
}

}  // extern "C"
