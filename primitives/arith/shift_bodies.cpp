// shift_bodies.cpp: the public shifts by a constant, and the checked left shift in place behind one of them.
#include <cstdint>

#include "arith/kernels.h"
#include "arith/variants.h"
#include "common/checks.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

// A right shift by the element width or more is the shift by width - 1: the sign fill.
constexpr int kLargestShift16 = 15;
constexpr int kLargestShift32 = 31;

constexpr int atMost(int shift, int largest) { return shift < largest ? shift : largest; }

constexpr ZvksStatus checkShift(int shift) { return shift < 0 ? zvksStsNegativeShiftErr : zvksStsOk; }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" {

ZvksStatus ZVKS_VARIANT(zvksRShiftCInplace_32s)(int shift, int32_t* pSrcDst, int len) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrcDst), checkLength(len), checkShift(shift)); s != zvksStsOk)
    return s;
  if (shift > 0) ZVKS_VARIANT(ownzvksRShiftCInplace_32s)(atMost(shift, kLargestShift32), pSrcDst, len);
  return zvksStsOk;
}

ZvksStatus ZVKS_VARIANT(zvksRShiftCInplace_16s)(int shift, int16_t* pSrcDst, int len) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrcDst), checkLength(len), checkShift(shift)); s != zvksStsOk)
    return s;
  if (shift > 0) ZVKS_VARIANT(ownzvksRShiftCInplace_16s)(atMost(shift, kLargestShift16), pSrcDst, len);
  return zvksStsOk;
}

ZvksStatus ZVKS_VARIANT(zvksRShiftC_16s)(const int16_t* pSrc, int shift, int16_t* pDst, int len) {
  if (const ZvksStatus s = firstFailure(checkPointers(pSrc, pDst), checkLength(len), checkShift(shift)); s != zvksStsOk)
    return s;
  if (shift == 0) return ZVKS_VARIANT(zvksCopy_16s)(pSrc, pDst, len);
  ZVKS_VARIANT(ownzvksRShiftC_16s)(pSrc, atMost(shift, kLargestShift16), pDst, len);
  return zvksStsOk;
}

ZvksStatus ZVKS_VARIANT(zvksLShiftCInplace_16s)(int shift, int16_t* pSrcDst, int len) {
  return ZVKS_VARIANT(ownzvksLShiftCInplace_16s)(shift, pSrcDst, len);
}

// A count above 15 goes to the zero fill first, which makes the pointer and length checks itself.
ZvksStatus ZVKS_VARIANT(ownzvksLShiftCInplace_16s)(int shift, int16_t* pSrcDst, int len) {
  if (shift > kLargestShift16) return ZVKS_VARIANT(zvksZero_16s)(pSrcDst, len);
  if (const ZvksStatus s = firstFailure(checkPointers(pSrcDst), checkLength(len), checkShift(shift)); s != zvksStsOk)
    return s;
  if (shift > 0) ZVKS_VARIANT(ownzvksLShiftCInplace_16s_Kernel)(shift, pSrcDst, len);
  return zvksStsOk;
}

}  // extern "C"
