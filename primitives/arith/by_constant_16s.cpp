// by_constant_16s.cpp: 16-bit add and multiply by a constant, with their scale cases and shortcuts.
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

constexpr ScaleLimits kSumLimits{16, 16};
constexpr ScaleLimits kProductLimits{30, 16};

template <typename Combine, typename Rule>
void withConstant(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, Rule rule) {
  elementwise(WithConstant<int16_t>{pSrc, val}, Scaled16<Combine, Rule>{rule}, pDst, len);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksAddC_16s_Sfs0)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len) {
  withConstant<Sum>(pSrc, val, pDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksAddC_16s_Sfs1)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len) {
  withConstant<Sum>(pSrc, val, pDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksAddC_16s_SfsPos)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int s) {
  withConstant<Sum>(pSrc, val, pDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksAddC_16s_SfsNeg)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int n) {
  withConstant<Sum>(pSrc, val, pDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksAddC_16s_SfsNegSat)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len) {
  withConstant<Sum>(pSrc, val, pDst, len, SignOnly{});
}

void ZVKS_VARIANT(ownzvksMulC_16s_Sfs0)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len) {
  withConstant<Product>(pSrc, val, pDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksMulC_16s_SfsPos)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int s) {
  withConstant<Product>(pSrc, val, pDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksMulC_16s_SfsNeg)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int n) {
  withConstant<Product>(pSrc, val, pDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksMulC_16s_SfsNegSat)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len) {
  withConstant<Product>(pSrc, val, pDst, len, SignOnly{});
}

void ZVKS_VARIANT(ownzvksMulCInplace_16s_Sfs0)(int16_t val, int16_t* pSrcDst, int len) {
  withConstant<Product>(pSrcDst, val, pSrcDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksMulCInplace_16s_Sfs1)(int16_t val, int16_t* pSrcDst, int len) {
  withConstant<Product>(pSrcDst, val, pSrcDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksMulCInplace_16s_SfsPos)(int16_t val, int16_t* pSrcDst, int len, int s) {
  withConstant<Product>(pSrcDst, val, pSrcDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksMulCInplace_16s_SfsNeg)(int16_t val, int16_t* pSrcDst, int len, int n) {
  withConstant<Product>(pSrcDst, val, pSrcDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksMulCInplace_16s_SfsNegSat)(int16_t val, int16_t* pSrcDst, int len) {
  withConstant<Product>(pSrcDst, val, pSrcDst, len, SignOnly{});
}

ZvksStatus ZVKS_VARIANT(zvksAddC_16s_Sfs)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pDst), checkLength(len)); s != zvksStsOk) return s;
  if (scaleFactor == 0 && val == 0) return ZVKS_VARIANT(zvksCopy_16s)(pSrc, pDst, len);
  static constexpr CaseKernels<const int16_t*, int16_t, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksAddC_16s_Sfs0), ZVKS_VARIANT(ownzvksAddC_16s_Sfs1), ZVKS_VARIANT(ownzvksAddC_16s_SfsPos),
      ZVKS_VARIANT(ownzvksAddC_16s_SfsNeg), ZVKS_VARIANT(ownzvksAddC_16s_SfsNegSat)};
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pDst, len, pSrc, val, pDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksMulC_16s_Sfs)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pDst), checkLength(len)); s != zvksStsOk) return s;
  if (val == 0) return ZVKS_VARIANT(zvksZero_16s)(pDst, len);
  if (scaleFactor == 0 && val == 1) return ZVKS_VARIANT(zvksCopy_16s)(pSrc, pDst, len);
  static constexpr CaseKernels<const int16_t*, int16_t, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksMulC_16s_Sfs0), nullptr, ZVKS_VARIANT(ownzvksMulC_16s_SfsPos),
      ZVKS_VARIANT(ownzvksMulC_16s_SfsNeg), ZVKS_VARIANT(ownzvksMulC_16s_SfsNegSat)};
  return runScaled(kKernels, kProductLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pDst, len, pSrc, val, pDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksMulCInplace_16s_Sfs)(int16_t val, int16_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  if (val == 0) return ZVKS_VARIANT(zvksZero_16s)(pSrcDst, len);
  if (scaleFactor == 0 && val == 1) return zvksStsOk;
  static constexpr CaseKernels<int16_t, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksMulCInplace_16s_Sfs0), ZVKS_VARIANT(ownzvksMulCInplace_16s_Sfs1),
      ZVKS_VARIANT(ownzvksMulCInplace_16s_SfsPos), ZVKS_VARIANT(ownzvksMulCInplace_16s_SfsNeg),
      ZVKS_VARIANT(ownzvksMulCInplace_16s_SfsNegSat)};
  return runScaled(kKernels, kProductLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pSrcDst, len, val, pSrcDst, len);
}

}  // extern "C"
