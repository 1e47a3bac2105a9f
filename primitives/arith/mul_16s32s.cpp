// mul_16s32s.cpp: 16 x 16 to 32-bit multiply with its scale cases.
#include <cstdint>

#include "arith/combine.h"
#include "arith/elementwise.h"
#include "arith/kernels.h"
#include "arith/scale_rules.h"
#include "arith/scaled_body.h"
#include "arith/variants.h"
#include "common/checks.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

// Products reach 2^30: from 2^-31 every one rounds to 0; from 2^31 every nonzero one saturates 32 bits.
constexpr ScaleLimits kWideProductLimits{30, 31};

// Scaled32 applies the rule to the full 32-bit products, which arrive as two four-lane halves, so
// nothing is narrowed to 16 bits on the way.
template <typename Rule>
void product(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len, Rule rule) {
  elementwise(Pairwise<int16_t>{pSrc1, pSrc2}, Scaled32<Product, Rule>{rule}, pDst, len);
}

// The negative scale factors, which have no kernel of their own.
void shiftedProduct(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len, int n) {
  // n is 1..30. At n = 20 the largest product that shifts exactly is 2047; 3000 is above it and
  // gives 2147483647.
  product(pSrc1, pSrc2, pDst, len, ShiftLeft32{n});
}
void productSign(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len) {
  product(pSrc1, pSrc2, pDst, len, SignOnly{});
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksMul_16s32s_Sfs0)(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len) {
  // No product can saturate here, since the largest, 2^30, fits; the lanes are stored unchanged.
  product(pSrc1, pSrc2, pDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksMul_16s32s_Sfs1)(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len) {
  product(pSrc1, pSrc2, pDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksMul_16s32s_SfsPos)(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len, int s) {
  // s is 1..30. At s = 2 a product of 6 gives (6 + 1 + 1) >> 2 = 2, while the tie 10 gives (10 + 1
  // + 0) >> 2 = 2.
  product(pSrc1, pSrc2, pDst, len, HalfEven{s});
}

ZvksStatus ZVKS_VARIANT(zvksMul_16s32s_Sfs)(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len,
                                            int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  // The last two entries are the file-local functions, which have the same parameter lists as
  // exported kernels would.
  static constexpr CaseKernels<const int16_t*, const int16_t*, int32_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksMul_16s32s_Sfs0), ZVKS_VARIANT(ownzvksMul_16s32s_Sfs1),
      ZVKS_VARIANT(ownzvksMul_16s32s_SfsPos), shiftedProduct, productSign};
  // The zero fill has to be the 32-bit one, matching pDst. Scale -30 still shifts; -31 goes to
  // productSign, where a product of -1 gives exactly -2^31.
  return runScaled(kKernels, kWideProductLimits, scaleFactor, ZVKS_VARIANT(zvksZero_32s), pDst, len, pSrc1, pSrc2, pDst,
                   len);
}

}  // extern "C"
