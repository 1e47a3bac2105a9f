// dot_product.cpp: dot products of a 16-bit vector with a 16-bit or a 32-bit vector.
#include <emmintrin.h>

#include <cstdint>
#include <cstring>

#include "common/checks.h"
#include "common/memory.h"
#include "common/mxcsr.h"
#include "common/saturate.h"
#include "common/scale.h"
#include "common/shift.h"
#include "stats/lanes.h"
#include "stats/reduction.h"
#include "stats/rounding.h"
#include "stats/stats.h"

namespace ZVKS_NS {
namespace {

// Above this length the public body takes the long routine; both give the exact sum.
constexpr int kShortDotProduct = 256;
// A right shift above 31 acts as 31: the encoder's results depend on it.
constexpr int kLargestShift = 31;
// The mixed dot product holds its scale within these: beyond them the result no longer changes.
constexpr int kMixedScaleLow = -31;
constexpr int kMixedScaleHigh = 93;

inline __m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

// Pairs of 16-bit products summed by one multiply-add into 32-bit lanes. A pair sum lies in
// [-2 * 32767 * 32768, 2^31]; one less fits a signed lane exactly, so each lane is taken one lower and the count
// of lowered lanes added back at the end.
struct Dot16s {
  static constexpr int width = 8;
  static constexpr int blocksPerFold = kNeverFold;
  Int64Lanes total;
  int64_t lowered = 0;

  void block(const int16_t* a, const int16_t* b) {
    total.addWidened(_mm_sub_epi32(_mm_madd_epi16(load128(a), load128(b)), _mm_set1_epi32(1)));
    lowered += 4;
  }
  void fold() {}
  void element(int16_t a, int16_t b) { total.scalar += int32_t{a} * int32_t{b}; }
  int64_t sum() const { return total.total() + lowered; }
};

inline int64_t exactDotProduct(const int16_t* pSrc1, const int16_t* pSrc2, int64_t count) {
  Dot16s acc;
  reducePairs(pSrc1, pSrc2, count, acc);
  return acc.sum();
}

// Products of a 16-bit and a 32-bit element are exact in double precision. A block of eight goes into the lanes
// as L0..L3 += p0..p3, then L0..L3 += p4..p7; single products go into L0.
struct Dot16s32s {
  static constexpr int width = 8;
  static constexpr int blocksPerFold = kNeverFold;
  DoubleLanes4 lanes;

  static __m128d products(__m128i a, __m128i b) { return _mm_mul_pd(_mm_cvtepi32_pd(a), _mm_cvtepi32_pd(b)); }
  void block(const int16_t* a, const int32_t* b) {
    const __m128i x = load128(a);
    const __m128i x03 = _mm_srai_epi32(_mm_unpacklo_epi16(x, x), 16);
    const __m128i x47 = _mm_srai_epi32(_mm_unpackhi_epi16(x, x), 16);
    const __m128i y03 = load128(b), y47 = load128(b + 4);
    lanes.addLow(products(x03, y03));
    lanes.addHigh(products(_mm_srli_si128(x03, 8), _mm_srli_si128(y03, 8)));
    lanes.addLow(products(x47, y47));
    lanes.addHigh(products(_mm_srli_si128(x47, 8), _mm_srli_si128(y47, 8)));
  }
  void fold() {}
  void element(int16_t a, int32_t b) { lanes.addToL0(static_cast<double>(a) * static_cast<double>(b)); }
};

// Up to this length no partial sum of the mixed dot product can pass 2^53, as every product lies within 2^46: the
// double sum is exact whatever the order and the rounding mode, so the result is the exact integer sum under the
// scale, which 64-bit integers give directly and, for the few elements the encoder's calls have, sooner.
constexpr int kExactMixedDotProduct = 128;

inline int64_t exactMixedDotProduct(const int16_t* pSrc1, const int32_t* pSrc2, int64_t count) {
  int64_t even = 0, odd = 0;
  int64_t i = 0;
  for (; i + 2 <= count; i += 2) {
    even += int64_t{load<int16_t>(pSrc1 + i)} * load<int32_t>(pSrc2 + i);
    odd += int64_t{load<int16_t>(pSrc1 + i + 1)} * load<int32_t>(pSrc2 + i + 1);
  }
  if (i < count) even += int64_t{load<int16_t>(pSrc1 + i)} * load<int32_t>(pSrc2 + i);
  return even + odd;
}

// The elements before the first one at a 16-byte boundary of the 16-bit source: all of them at an odd address.
inline int64_t headBeforeAlignment(const int16_t* p, int64_t count) {
  const auto address = reinterpret_cast<uintptr_t>(p);
  if (address & 1) return count;
  const int64_t head = static_cast<int64_t>((16 - (address & 15)) & 15) / 2;
  return head < count ? head : count;
}

inline double powerOfTwo(int exponent) {
  const uint64_t bits = static_cast<uint64_t>(0x3FF00000 + (int64_t{exponent} << 20)) << 32;
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksDotProd_16s64s_Short)(const int16_t* pSrc1, const int16_t* pSrc2, int64_t count,
                                                          int64_t* pDp) {
  store<int64_t>(pDp, exactDotProduct(pSrc1, pSrc2, count));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_16s64s_Long)(const int16_t* pSrc1, const int16_t* pSrc2, int64_t count,
                                                         int64_t* pDp) {
  store<int64_t>(pDp, exactDotProduct(pSrc1, pSrc2, count));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_16s32s32s_Sfs)(const int16_t* pSrc1, const int32_t* pSrc2, int64_t count,
                                                           int32_t* pDp, const double* pFactor) {
  // Every addition and the final conversion round to nearest, whatever the caller runs in.
  const MxcsrRoundingGuard nearest(kMxcsrRoundNearest);
  Dot16s32s acc;
  const int64_t head = headBeforeAlignment(pSrc1, count);
  for (int64_t i = 0; i < head; ++i) acc.element(load<int16_t>(pSrc1 + i), load<int32_t>(pSrc2 + i));
  reducePairs(pSrc1 + head, pSrc2 + head, count - head, acc);
  store<int32_t>(pDp, nearestSaturated32(acc.lanes.combine() * load<double>(pFactor)));
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksDotProd_16s32s_Sfs)(const int16_t* pSrc1, const int16_t* pSrc2, int len,
                                                           int32_t* pDp, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc1, pSrc2, pDp); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  int64_t sum;
  if (len <= kShortDotProduct) {
    ZVKS_VARIANT(ownzvksDotProd_16s64s_Short)(pSrc1, pSrc2, len, &sum);
  } else {
    ZVKS_VARIANT(ownzvksDotProd_16s64s_Long)(pSrc1, pSrc2, len, &sum);
  }
  const int shift = clampedMagnitude(scaleFactor, kLargestShift);
  const int32_t result =
      scaleFactor >= 0 ? saturate<int32_t>(shiftRightHalfEven(sum, shift)) : shiftLeftSaturate<int32_t>(sum, shift);
  store<int32_t>(pDp, result);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksDotProd_16s32s32s_Sfs)(const int16_t* pSrc1, const int32_t* pSrc2, int len,
                                                              int32_t* pDp, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc1, pSrc2, pDp); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  int held = scaleFactor < kMixedScaleLow ? kMixedScaleLow : scaleFactor;
  if (held > kMixedScaleHigh) held = kMixedScaleHigh;
  if (len <= kExactMixedDotProduct) {
    // Short vectors, such as the encoder's partitions and spreading rows, skip setting the control word.
    store<int32_t>(pDp, scaleHalfEven<int32_t>(exactMixedDotProduct(pSrc1, pSrc2, len), held));
    return zvksStsOk;
  }
  const double factor = powerOfTwo(-held);
  ZVKS_VARIANT(ownzvksDotProd_16s32s32s_Sfs)(pSrc1, pSrc2, len, pDp, &factor);
  return zvksStsOk;
}
