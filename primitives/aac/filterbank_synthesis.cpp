// filterbank_synthesis.cpp: inverse 32-bit MDCT, AAC synthesis window and overlap-add (compiled once per level).
//
// The inverse core leaves n values u; with h = n/2 the block is y[j] = u[j], y[n-1-j] = -u[j] (first half) and
// y[n+j] = y[2n-1-j] = u[h+j] (second half), j < h. A sample -u is negated first and then windowed.
#include "aac/dispatch_rows.h"
#include "aac/filterbank.h"
#include "aac/mdct32.h"
#include "aac/windows.h"
#include "common/memory.h"
#include "core/zero_copy_fill.h"

namespace ZVKS_NS {
namespace {

constexpr int kFrame = 1024;
constexpr int kHalf = kFrame / 2;
constexpr int kFlat = 448;      // the flat part of the start and stop windows
constexpr int kShortEnd = 576;  // kFlat + one short half
constexpr int kShortWindows = 8;
constexpr int kShortSpanEnd = 1600;  // the eight short windows cover 448 .. 1599 of the 2048-sample block

inline int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t wrapNeg(int32_t a) { return int32_t(0u - uint32_t(a)); }

// One output position p of a long block, with the stored core values it needs: its first-half sample y[p] comes
// from `stored` = u[p] (p < 512) or u[1023 - p] (negated), its second-half sample y[1024 + p] is `second`.
struct LongSample {
  int p;
  int32_t stored;
  int32_t second;
  int32_t first() const { return p < kHalf ? stored : wrapNeg(stored); }
};

// Walks the long block in steps of the four positions j, 511 - j, 512 + j, 1023 - j, which read exactly the core
// values at these positions: every value is read before any of them is written.
template <typename F>
void forEachLongStep(const int32_t* u, F&& f) {
  for (int j = 0; j < kHalf / 2; ++j) {
    const int32_t a = load<int32_t>(u + j), b = load<int32_t>(u + kHalf - 1 - j);
    const int32_t c = load<int32_t>(u + kHalf + j), d = load<int32_t>(u + kFrame - 1 - j);
    const LongSample samples[4] = {{j, a, c}, {kHalf - 1 - j, b, d}, {kHalf + j, b, d}, {kFrame - 1 - j, a, c}};
    f(samples);
  }
}

template <int kN>
void inverse(int32_t* x, const Mdct32Tables<kN>& t) {
  if constexpr (kLevel == Level::n8)
    n8_ownzvksMdctInv_32s(x, t.rotation.data(), t.fftTwiddles.data(), t.swapList.data(), kN, t.kOrder);
  else
    base_ownzvksMdctInv_32s(x, t.rotation.data(), t.fftTwiddles.data(), t.swapList.data(), kN, t.kOrder);
}

void onlyLong(int32_t* buffer, int32_t* overlap, const int32_t* risingLong, const int32_t* fallingLong) {
  forEachLongStep(buffer, [&](const LongSample(&samples)[4]) {
    for (const LongSample& s : samples) {
      store<int32_t>(buffer + s.p, wrapAdd(windowed(s.first(), risingLong[s.p]), load<int32_t>(overlap + s.p)));
      store<int32_t>(overlap + s.p, windowed(s.second, fallingLong[kFrame - 1 - s.p]));
    }
  });
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksFilterbankSynthesis_32s_LongStart)(int32_t* pBuffer, int32_t* pOverlap,
                                                                       const int32_t* pRisingLong,
                                                                       const int32_t* pFallingShort) {
  forEachLongStep(pBuffer, [&](const LongSample(&samples)[4]) {
    for (const LongSample& s : samples) {
      store<int32_t>(pBuffer + s.p, wrapAdd(windowed(s.first(), pRisingLong[s.p]), load<int32_t>(pOverlap + s.p)));
      int32_t next = 0;
      if (s.p < kFlat)
        next = s.second >> 1;
      else if (s.p < kShortEnd)
        next = windowed(s.second, pFallingShort[kShortEnd - 1 - s.p]);
      store<int32_t>(pOverlap + s.p, next);
    }
  });
}

extern "C" void ZVKS_VARIANT(ownzvksFilterbankSynthesis_32s_LongStop)(int32_t* pBuffer, int32_t* pOverlap,
                                                                      const int32_t* pRisingShort,
                                                                      const int32_t* pFallingLong) {
  forEachLongStep(pBuffer, [&](const LongSample(&samples)[4]) {
    for (const LongSample& s : samples) {
      const int32_t old = load<int32_t>(pOverlap + s.p);
      int32_t out = old;
      if (s.p >= kShortEnd)
        out = wrapSub(old, s.stored >> 1);  // the flat part halves the stored value and subtracts it
      else if (s.p >= kFlat)
        out = wrapAdd(windowed(s.first(), pRisingShort[s.p - kFlat]), old);
      store<int32_t>(pBuffer + s.p, out);
      store<int32_t>(pOverlap + s.p, windowed(s.second, pFallingLong[kFrame - 1 - s.p]));
    }
  });
}

extern "C" void ZVKS_VARIANT(ownzvksFilterbankSynthesis_32s_EightShort)(int32_t* pBuffer, int32_t* pOverlap,
                                                                        const int32_t* pRisingShort,
                                                                        const int32_t* pShort) {
  constexpr int n = kShortBlock, h = kShortBlock / 2;
  // z[448 .. 1599] of the 2048-sample block, every windowed product rounded by itself, the sums 32-bit.
  int32_t z[kShortSpanEnd - kFlat] = {};
  for (int w = 0; w < kShortWindows; ++w) {
    const int32_t* u = pBuffer + n * w;
    const int32_t* rising = w == 0 ? pRisingShort : pShort;
    int32_t* at = z + n * w;
    for (int j = 0; j < h; ++j) {
      const int32_t uj = load<int32_t>(u + j);
      at[j] = wrapAdd(at[j], windowed(uj, rising[j]));
      at[n - 1 - j] = wrapAdd(at[n - 1 - j], windowed(wrapNeg(uj), rising[n - 1 - j]));
    }
    for (int j = 0; j < h; ++j) {
      const int32_t v = load<int32_t>(u + h + j);
      at[n + j] = wrapAdd(at[n + j], windowed(v, pShort[n - 1 - j]));
      at[2 * n - 1 - j] = wrapAdd(at[2 * n - 1 - j], windowed(v, pShort[j]));
    }
  }
  ZVKS_VARIANT(zvksCopy_32s)(pOverlap, pBuffer, kFlat);
  for (int j = kFlat; j < kFrame; ++j) store<int32_t>(pBuffer + j, wrapAdd(load<int32_t>(pOverlap + j), z[j - kFlat]));
  for (int j = 0; j < kShortEnd; ++j) store<int32_t>(pOverlap + j, z[kFrame - kFlat + j]);
  ZVKS_VARIANT(zvksZero_32s)(pOverlap + kShortEnd, kFrame - kShortEnd);
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksFilterbankSynthesis_32s)(int32_t* pSrcDst, int32_t* pOverlap,
                                                                ZvksWindowSequence sequence, ZvksWindowShape shape,
                                                                ZvksWindowShape previousShape, int len) {
  if (pSrcDst == nullptr || pOverlap == nullptr) return zvksStsNullPointerErr;
  if (!isWindowSequence(sequence)) return zvksStsWindowSequenceErr;
  if (!isWindowShape(shape) || !isWindowShape(previousShape)) return zvksStsWindowShapeErr;
  if (len != kFrame) return zvksStsLengthErr;
  const WindowShapeTables rising = windowTables(previousShape);
  const WindowShapeTables falling = windowTables(shape);
  if (sequence == zvksEightShortSequence) {
    for (int w = 0; w < kShortWindows; ++w) inverse(pSrcDst + kShortBlock * w, kMdct32Short);
    ZVKS_VARIANT(ownzvksFilterbankSynthesis_32s_EightShort)(pSrcDst, pOverlap, rising.shortHalf, falling.shortHalf);
    return zvksStsOk;
  }
  inverse(pSrcDst, kMdct32Long);
  switch (sequence) {
    case zvksOnlyLongSequence:
      onlyLong(pSrcDst, pOverlap, rising.longHalf, falling.longHalf);
      break;
    case zvksLongStartSequence:
      ZVKS_VARIANT(ownzvksFilterbankSynthesis_32s_LongStart)(pSrcDst, pOverlap, rising.longHalf, falling.shortHalf);
      break;
    default:
      ZVKS_VARIANT(ownzvksFilterbankSynthesis_32s_LongStop)(pSrcDst, pOverlap, rising.shortHalf, falling.longHalf);
      break;
  }
  return zvksStsOk;
}
