// minmax.cpp: the smallest and largest element of 16-bit and 32-bit vectors.
//
// The lanes start as copies of the first element, so no identity value is needed and every lane holds an element.
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "common/memory.h"
#include "stats/extremes.h"
#include "stats/reduction.h"
#include "stats/stats.h"

namespace ZVKS_NS {
namespace {

inline __m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

template <bool WantMin>
struct Extremes16s {
  static constexpr int width = 16;
  static constexpr int blocksPerFold = kNeverFold;
  __m128i lo, hi;
  int16_t scalarLo, scalarHi;

  explicit Extremes16s(int16_t first)
      : lo(_mm_set1_epi16(first)), hi(_mm_set1_epi16(first)), scalarLo(first), scalarHi(first) {}
  void block(const int16_t* p) {
    const __m128i a = load128(p), b = load128(p + 8);
    if constexpr (WantMin) lo = _mm_min_epi16(lo, _mm_min_epi16(a, b));
    hi = _mm_max_epi16(hi, _mm_max_epi16(a, b));
  }
  void fold() {}
  void element(int16_t x) {
    if (x < scalarLo) scalarLo = x;
    if (x > scalarHi) scalarHi = x;
  }
  int16_t min() const {
    const int16_t lanes = lowestLane16(lo);
    return lanes < scalarLo ? lanes : scalarLo;
  }
  int16_t max() const {
    const int16_t lanes = highestLane16(hi);
    return lanes > scalarHi ? lanes : scalarHi;
  }
};

// Two sets of lanes, so that consecutive blocks do not wait on one another.
struct Extremes32s {
  static constexpr int width = 8;
  static constexpr int blocksPerFold = kNeverFold;
  __m128i lo, hi, lo2, hi2;
  int32_t scalarLo, scalarHi;

  explicit Extremes32s(int32_t first)
      : lo(_mm_set1_epi32(first)), hi(lo), lo2(lo), hi2(lo), scalarLo(first), scalarHi(first) {}
  void block(const int32_t* p) {
    const __m128i a = load128(p), b = load128(p + 4);
    lo = min32(lo, a);
    hi = max32(hi, a);
    lo2 = min32(lo2, b);
    hi2 = max32(hi2, b);
  }
  void fold() {}
  void element(int32_t x) {
    if (x < scalarLo) scalarLo = x;
    if (x > scalarHi) scalarHi = x;
  }
  int32_t min() const {
    const int32_t lanes = lowestLane32(min32(lo, lo2));
    return lanes < scalarLo ? lanes : scalarLo;
  }
  int32_t max() const {
    const int32_t lanes = highestLane32(max32(hi, hi2));
    return lanes > scalarHi ? lanes : scalarHi;
  }
};

inline void minMax16s(const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax) {
  Extremes16s<true> acc(load<int16_t>(pSrc));
  reduce(pSrc, len, acc);
  store<int16_t>(pMin, acc.min());
  store<int16_t>(pMax, acc.max());
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksMinMax_16s)(const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax) {
  minMax16s(pSrc, len, pMin, pMax);
}

extern "C" void ZVKS_VARIANT(ownzvksMinMax_16s_Alt)(const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax) {
  minMax16s(pSrc, len, pMin, pMax);
}

extern "C" void ZVKS_VARIANT(ownzvksMinMax_32s)(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax) {
  Extremes32s acc(load<int32_t>(pSrc));
  reduce(pSrc, len, acc);
  store<int32_t>(pMin, acc.min());
  store<int32_t>(pMax, acc.max());
}

extern "C" void ZVKS_VARIANT(ownzvksMax_16s)(const int16_t* pSrc, int len, int16_t* pMax) {
  Extremes16s<false> acc(load<int16_t>(pSrc));
  reduce(pSrc, len, acc);
  store<int16_t>(pMax, acc.max());
}

// The public bodies: the slot-3 copy of the 16-bit search runs the object's second kernel.
extern "C" ZvksStatus ZVKS_VARIANT(zvksMinMax_16s)(const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax) {
  if (const ZvksStatus s = checkPointers(pSrc, pMin, pMax); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if constexpr (kLevel == zvks::Level::n8) {
    ZVKS_VARIANT(ownzvksMinMax_16s_Alt)(pSrc, len, pMin, pMax);
  } else {
    ZVKS_VARIANT(ownzvksMinMax_16s)(pSrc, len, pMin, pMax);
  }
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMinMax_32s)(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax) {
  if (const ZvksStatus s = checkPointers(pSrc, pMin, pMax); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  ZVKS_VARIANT(ownzvksMinMax_32s)(pSrc, len, pMin, pMax);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMax_16s)(const int16_t* pSrc, int len, int16_t* pMax) {
  if (const ZvksStatus s = checkPointers(pSrc, pMax); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  ZVKS_VARIANT(ownzvksMax_16s)(pSrc, len, pMax);
  return zvksStsOk;
}
