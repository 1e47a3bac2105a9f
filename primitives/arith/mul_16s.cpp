// mul_16s.cpp: saturating 16-bit multiply, three-operand and in place, with their scale cases.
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

// Products reach 2^30: from 2^-31 every one rounds to 0; from 2^16 every nonzero one saturates.
constexpr ScaleLimits kProductLimits{30, 16};

// The scale cases differ just in the rule passed here; Scaled16 joins it to Product and gives
// elementwise both a one-element form and an eight-lane form. Nothing is checked, so pointers,
// length and the rule's count must already be valid.
template <typename Rule>
void product(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, Rule rule) {
  elementwise(Pairwise<int16_t>{pSrc1, pSrc2}, Scaled16<Product, Rule>{rule}, pDst, len);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksMul_16s_Sfs0)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // Without scaling only the saturation is left: 300 * 200 = 60000 is stored as 32767.
  product(pSrc1, pSrc2, pDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksMul_16s_Sfs1)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // At s = 1 the bias 2^(s-1) - 1 is 0, so the parity bit alone does the rounding: a product of 3
  // gives (3 + 1) >> 1 = 2, and 5 gives 5 >> 1 = 2.
  product(pSrc1, pSrc2, pDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksMul_16s_SfsPos)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int s) {
  product(pSrc1, pSrc2, pDst, len, HalfEven{s});
}
// n must be 1..15: the block form shifts a value already saturated to 16 bits, and -32768 << 15 =
// -2^30 still fits a 32-bit lane.
void ZVKS_VARIANT(ownzvksMul_16s_SfsNeg)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int n) {
  product(pSrc1, pSrc2, pDst, len, ShiftLeft16{n});
}
// Takes no count, since from scale -16 down the result no longer depends on it: a product of 1
// already becomes 65536 and is stored as 32767.
void ZVKS_VARIANT(ownzvksMul_16s_SfsNegSat)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  product(pSrc1, pSrc2, pDst, len, SignOnly{});
}

// The in-place kernels pass pSrcDst as both second operand and destination, so an element has to
// be read before its result is stored over it.
void ZVKS_VARIANT(ownzvksMulInplace_16s_Sfs0)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  product(pSrc, pSrcDst, pSrcDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksMulInplace_16s_Sfs1)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  product(pSrc, pSrcDst, pSrcDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksMulInplace_16s_SfsPos)(const int16_t* pSrc, int16_t* pSrcDst, int len, int s) {
  product(pSrc, pSrcDst, pSrcDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksMulInplace_16s_SfsNeg)(const int16_t* pSrc, int16_t* pSrcDst, int len, int n) {
  product(pSrc, pSrcDst, pSrcDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksMulInplace_16s_SfsNegSat)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  product(pSrc, pSrcDst, pSrcDst, len, SignOnly{});
}

ZvksStatus ZVKS_VARIANT(zvksMul_16s)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // A failed check returns before anything is written, so the destination keeps its contents.
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  ZVKS_VARIANT(ownzvksMul_16s_Sfs0)(pSrc1, pSrc2, pDst, len);
  return zvksStsOk;
}

ZvksStatus ZVKS_VARIANT(zvksMul_16s_Sfs)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                         int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  // The order must follow the fields of CaseKernels: exact, halve, right, left, sign. Several
  // entries share a signature, so swapping two of those would still compile.
  static constexpr CaseKernels<const int16_t*, const int16_t*, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksMul_16s_Sfs0), ZVKS_VARIANT(ownzvksMul_16s_Sfs1), ZVKS_VARIANT(ownzvksMul_16s_SfsPos),
      ZVKS_VARIANT(ownzvksMul_16s_SfsNeg), ZVKS_VARIANT(ownzvksMul_16s_SfsNegSat)};
  // pDst and len appear twice: first for the zero fill, then among the kernel's own arguments.
  // Scale 31 and up takes the zero fill, as even 2^30 / 2^31 = 0.5 is a tie that goes to 0.
  return runScaled(kKernels, kProductLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pDst, len, pSrc1, pSrc2, pDst,
                   len);
}

ZvksStatus ZVKS_VARIANT(zvksMulInplace_16s_Sfs)(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  static constexpr CaseKernels<const int16_t*, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksMulInplace_16s_Sfs0), ZVKS_VARIANT(ownzvksMulInplace_16s_Sfs1),
      ZVKS_VARIANT(ownzvksMulInplace_16s_SfsPos), ZVKS_VARIANT(ownzvksMulInplace_16s_SfsNeg),
      ZVKS_VARIANT(ownzvksMulInplace_16s_SfsNegSat)};
  return runScaled(kKernels, kProductLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pSrcDst, len, pSrc, pSrcDst, len);
}

}  // extern "C"
