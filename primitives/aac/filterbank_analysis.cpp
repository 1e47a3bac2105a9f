// filterbank_analysis.cpp: the AAC analysis window of a sequence and two shapes, then the forward 32-bit MDCT
// (compiled once per level).
#include "aac/dispatch_rows.h"
#include "aac/filterbank.h"
#include "aac/mdct32.h"
#include "aac/windows.h"
#include "arith/kernels.h"
#include "arith/variants.h"
#include "common/memory.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

constexpr int kBlock = 2048;
constexpr int kFlatStart = 1024;  // the flat part of the start window's falling half: 448 samples
constexpr int kFlat = 448;
constexpr int kStopRise = 448;  // the stop window's short rise: 128 samples, then 448 flat

// x[i] times the rising half w[i], i < count.
void windowRising(int32_t* x, const int32_t* w, int count) {
  for (int i = 0; i < count; ++i) store<int32_t>(x + i, windowed(load<int32_t>(x + i), w[i]));
}
// x[i] times the falling half, the rising half read backwards.
void windowFalling(int32_t* x, const int32_t* w, int count) {
  for (int i = 0; i < count; ++i) store<int32_t>(x + i, windowed(load<int32_t>(x + i), w[count - 1 - i]));
}

// The flat parts carry the window's factor 1/2 as an arithmetic shift.
void halve(int32_t* x, int count) {
  if constexpr (kLevel == Level::n8)
    ZVKS_VARIANT(ownzvksFbRShiftCInplace_32s)(1, x, count);
  else
    ZVKS_VARIANT(zvksRShiftCInplace_32s)(1, x, count);
}
void clear(int32_t* x, int count) {
  if constexpr (kLevel == Level::n8)
    ZVKS_VARIANT(ownzvksFftZero_32s)(x, count);
  else
    ZVKS_VARIANT(zvksZero_32s)(x, count);
}

template <int kN>
void transform(int32_t* x, const Mdct32Tables<kN>& t) {
  if constexpr (kLevel == Level::y8)
    base_ownzvksMdctFwd_32s(x, t.rotation.data(), t.fftTwiddles.data(), t.swapList.data(), kN, t.kOrder);
  else
    ZVKS_VARIANT(ownzvksMdctFwd_32s)(x, t.rotation.data(), t.fftTwiddles.data(), t.swapList.data(), kN, t.kOrder);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// The slot-2/3 body's own checked shift: null -8, length < 1 -6, count < 0 -32; 32 and more leave the signs.
extern "C" ZvksStatus ZVKS_VARIANT(ownzvksFbRShiftCInplace_32s)(int count, int32_t* pSrcDst, int len) {
  if (pSrcDst == nullptr) return zvksStsNullPointerErr;
  if (len < 1) return zvksStsLengthErr;
  if (count < 0) return zvksStsNegativeShiftErr;
  if (count == 0) return zvksStsOk;
  ZVKS_VARIANT(ownzvksRShiftCInplace_32s_Sat)(count > 31 ? 31 : count, pSrcDst, len);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFilterbankAnalysis_32s)(int32_t* pSrcDst, ZvksWindowSequence sequence,
                                                               ZvksWindowShape shape, ZvksWindowShape previousShape,
                                                               int len) {
  if (pSrcDst == nullptr) return zvksStsNullPointerErr;
  if (!isWindowSequence(sequence)) return zvksStsWindowSequenceErr;
  if (!isWindowShape(shape) || !isWindowShape(previousShape)) return zvksStsWindowShapeErr;
  if (len != kBlock) return zvksStsLengthErr;
  const WindowShapeTables rising = windowTables(previousShape);
  const WindowShapeTables falling = windowTables(shape);
  int32_t* x = pSrcDst;
  switch (sequence) {
    case zvksOnlyLongSequence:
      windowRising(x, rising.longHalf, kLongWindowHalf);
      windowFalling(x + kLongWindowHalf, falling.longHalf, kLongWindowHalf);
      break;
    case zvksLongStartSequence:
      windowRising(x, rising.longHalf, kLongWindowHalf);
      halve(x + kFlatStart, kFlat);
      windowFalling(x + kFlatStart + kFlat, falling.shortHalf, kShortWindowHalf);
      clear(x + kFlatStart + kFlat + kShortWindowHalf, kFlat);
      break;
    case zvksLongStopSequence:
      clear(x, kStopRise);
      windowRising(x + kStopRise, rising.shortHalf, kShortWindowHalf);
      halve(x + kStopRise + kShortWindowHalf, kFlat);
      windowFalling(x + kLongWindowHalf, falling.longHalf, kLongWindowHalf);
      break;
    default:
      // Only the first short window is formed and transformed; the samples from 256 on are not read.
      windowRising(x, rising.shortHalf, kShortWindowHalf);
      windowFalling(x + kShortWindowHalf, falling.shortHalf, kShortWindowHalf);
      transform(x, kMdct32Short);
      return zvksStsOk;
  }
  transform(x, kMdct32Long);
  return zvksStsOk;
}
