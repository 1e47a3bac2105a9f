// add_sub_16s.cpp: saturating 16-bit add and subtract, three-operand and in place, with their scale cases.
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

// Sums reach 17 bits with their sign: from 2^-17 every one rounds to 0, from 2^16 every nonzero one saturates.
constexpr ScaleLimits kSumLimits{16, 16};

// The three-operand subtracts take the second source minus the first.
template <typename Rule>
void difference(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, Rule rule) {
  // The swapped sources set the sign of every three-operand subtract: with 3 in pSrc1 and 10 in
  // pSrc2 the unscaled result is 7. The wrappers below pass their sources in plain order, so
  // swapping them there as well would negate the results.
  elementwise(Pairwise<int16_t>{pSrc2, pSrc1}, Scaled16<Difference, Rule>{rule}, pDst, len);
}
// Combine comes first because callers name it explicitly, as in inPlace<Sum>, while Rule is
// deduced from the last argument.
template <typename Combine, typename Rule>
void inPlace(const int16_t* pSrc, int16_t* pSrcDst, int len, Rule rule) {
  // pSrcDst is the left operand as well as the destination, so a Difference leaves pSrcDst - pSrc:
  // 10 in pSrcDst and 3 in pSrc leave 7. That agrees with the three-operand form when pSrc stands
  // as its first source.
  elementwise(Pairwise<int16_t>{pSrcDst, pSrc}, Scaled16<Combine, Rule>{rule}, pSrcDst, len);
}
template <typename Rule>
void sum(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, Rule rule) {
  elementwise(Pairwise<int16_t>{pSrc1, pSrc2}, Scaled16<Sum, Rule>{rule}, pDst, len);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

void ZVKS_VARIANT(ownzvksSub_16s)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // No scaling, only saturation: 30000 - (-10000) = 40000 is stored as 32767.
  difference(pSrc1, pSrc2, pDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksSub_16s_Sfs1)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  difference(pSrc1, pSrc2, pDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksSub_16s_SfsPos)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int s) {
  difference(pSrc1, pSrc2, pDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksSub_16s_SfsNeg)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int n) {
  // A left shift can leave the 16-bit range even when the difference fits: -4000 with n = 3 gives
  // -32000, but -5000 would give -40000 and is stored as -32768.
  difference(pSrc1, pSrc2, pDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksSub_16s_SfsNegSat)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // No shift count is taken, because at such scales the size of a nonzero difference no longer
  // matters: its sign picks the bound, and zero stays zero.
  difference(pSrc1, pSrc2, pDst, len, SignOnly{});
}

void ZVKS_VARIANT(ownzvksAdd_16s_Sfs0)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  sum(pSrc1, pSrc2, pDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksAdd_16s_Sfs1)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // Halving makes a tie of every odd sum, and ties go to the even neighbour: 5 becomes 2 and 7
  // becomes 4.
  sum(pSrc1, pSrc2, pDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksAdd_16s_SfsPos)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int s) {
  // The scale has to act on the full 17-bit sum, with saturation last: 20000 + 20000 with s = 2
  // gives 10000, whereas clamping to 32767 first would give 8192.
  sum(pSrc1, pSrc2, pDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksAdd_16s_SfsNeg)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int n) {
  sum(pSrc1, pSrc2, pDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksAdd_16s_SfsNegSat)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  sum(pSrc1, pSrc2, pDst, len, SignOnly{});
}

void ZVKS_VARIANT(ownzvksAddInplace_16s_Sfs0)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  inPlace<Sum>(pSrc, pSrcDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksAddInplace_16s_Sfs1)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  inPlace<Sum>(pSrc, pSrcDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksAddInplace_16s_SfsPos)(const int16_t* pSrc, int16_t* pSrcDst, int len, int s) {
  inPlace<Sum>(pSrc, pSrcDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksAddInplace_16s_SfsNeg)(const int16_t* pSrc, int16_t* pSrcDst, int len, int n) {
  inPlace<Sum>(pSrc, pSrcDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksAddInplace_16s_SfsNegSat)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  inPlace<Sum>(pSrc, pSrcDst, len, SignOnly{});
}

void ZVKS_VARIANT(ownzvksSubInplace_16s_Sfs0)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  inPlace<Difference>(pSrc, pSrcDst, len, Exact{});
}
void ZVKS_VARIANT(ownzvksSubInplace_16s_Sfs1)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  inPlace<Difference>(pSrc, pSrcDst, len, HalfEven{1});
}
void ZVKS_VARIANT(ownzvksSubInplace_16s_SfsPos)(const int16_t* pSrc, int16_t* pSrcDst, int len, int s) {
  // The bits dropped are those of the difference, not of each operand: 10 - 3 = 7 with s = 2 is
  // 1.75 and gives 2.
  inPlace<Difference>(pSrc, pSrcDst, len, HalfEven{s});
}
void ZVKS_VARIANT(ownzvksSubInplace_16s_SfsNeg)(const int16_t* pSrc, int16_t* pSrcDst, int len, int n) {
  inPlace<Difference>(pSrc, pSrcDst, len, ShiftLeft16{n});
}
void ZVKS_VARIANT(ownzvksSubInplace_16s_SfsNegSat)(const int16_t* pSrc, int16_t* pSrcDst, int len) {
  inPlace<Difference>(pSrc, pSrcDst, len, SignOnly{});
}

ZvksStatus ZVKS_VARIANT(zvksSub_16s)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len) {
  // Both checks come before any sample is touched, so a failing call returns its status and leaves
  // pDst as it was.
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  // The kernel checks nothing itself; whoever calls it directly must have validated the pointers
  // and the length.
  ZVKS_VARIANT(ownzvksSub_16s)(pSrc1, pSrc2, pDst, len);
  return zvksStsOk;
}

ZvksStatus ZVKS_VARIANT(zvksAdd_16s_Sfs)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                         int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  // The slots are positional: unscaled, halved, right shift by s, left shift by n, sign only. The
  // first, second and last share one signature, as do the two shifts, so an exchange within either
  // group would compile and give wrong results.
  static constexpr CaseKernels<const int16_t*, const int16_t*, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksAdd_16s_Sfs0), ZVKS_VARIANT(ownzvksAdd_16s_Sfs1), ZVKS_VARIANT(ownzvksAdd_16s_SfsPos),
      ZVKS_VARIANT(ownzvksAdd_16s_SfsNeg), ZVKS_VARIANT(ownzvksAdd_16s_SfsNegSat)};
  // pDst and len appear twice on purpose: the first pair belongs to the zero fill, which serves
  // factors so large that every sum rounds to 0, and the list from pSrc1 on goes to the chosen
  // kernel. With s = 16 the largest sum, 65534, still rounds to 1; at 17 even -65536 is a tie that
  // goes to 0.
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pDst, len, pSrc1, pSrc2, pDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksSub_16s_Sfs)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                         int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc1, pSrc2, pDst), checkLength(len)); s != zvksStsOk) return s;
  // The unscaled slot holds the same kernel that the plain subtract calls, so a change to it shows
  // in both entry points.
  static constexpr CaseKernels<const int16_t*, const int16_t*, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksSub_16s), ZVKS_VARIANT(ownzvksSub_16s_Sfs1), ZVKS_VARIANT(ownzvksSub_16s_SfsPos),
      ZVKS_VARIANT(ownzvksSub_16s_SfsNeg), ZVKS_VARIANT(ownzvksSub_16s_SfsNegSat)};
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pDst, len, pSrc1, pSrc2, pDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksAddInplace_16s_Sfs)(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  // One pointer type fewer than in the three-operand tables, since pSrcDst is both source and
  // destination.
  static constexpr CaseKernels<const int16_t*, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksAddInplace_16s_Sfs0), ZVKS_VARIANT(ownzvksAddInplace_16s_Sfs1),
      ZVKS_VARIANT(ownzvksAddInplace_16s_SfsPos), ZVKS_VARIANT(ownzvksAddInplace_16s_SfsNeg),
      ZVKS_VARIANT(ownzvksAddInplace_16s_SfsNegSat)};
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pSrcDst, len, pSrc, pSrcDst, len);
}

ZvksStatus ZVKS_VARIANT(zvksSubInplace_16s_Sfs)(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pSrcDst), checkLength(len)); s != zvksStsOk) return s;
  static constexpr CaseKernels<const int16_t*, int16_t*, int> kKernels{
      ZVKS_VARIANT(ownzvksSubInplace_16s_Sfs0), ZVKS_VARIANT(ownzvksSubInplace_16s_Sfs1),
      ZVKS_VARIANT(ownzvksSubInplace_16s_SfsPos), ZVKS_VARIANT(ownzvksSubInplace_16s_SfsNeg),
      ZVKS_VARIANT(ownzvksSubInplace_16s_SfsNegSat)};
  // Here the zero fill overwrites the caller's left operand, as any other case would, so the old
  // samples are gone even when every result is 0.
  return runScaled(kKernels, kSumLimits, scaleFactor, ZVKS_VARIANT(zvksZero_16s), pSrcDst, len, pSrc, pSrcDst, len);
}

}  // extern "C"
