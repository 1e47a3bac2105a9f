// min_index.cpp: the minimum of a 32-bit vector and the index of its first occurrence.
//
// Two passes: the value, then a search for its first occurrence. The section builder's codebook choice is that
// index, so the lowest position must win every tie.
#include <emmintrin.h>

#include <climits>
#include <cstdint>

#include "common/checks.h"
#include "common/memory.h"
#include "stats/extremes.h"
#include "stats/reduction.h"
#include "stats/search.h"
#include "stats/stats.h"

namespace ZVKS_NS {
namespace {

struct Min32s {
  static constexpr int width = 8;
  static constexpr int blocksPerFold = kNeverFold;
  __m128i lanes = _mm_set1_epi32(INT32_MAX);
  __m128i lanes2 = lanes;
  int32_t scalar = INT32_MAX;

  void block(const int32_t* p) {
    lanes = min32(lanes, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    lanes2 = min32(lanes2, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)));
  }
  void fold() {}
  void element(int32_t x) { scalar = x < scalar ? x : scalar; }
  int32_t min() const {
    const int32_t fromLanes = lowestLane32(min32(lanes, lanes2));
    return fromLanes < scalar ? fromLanes : scalar;
  }
};

inline int32_t minimumOf(const int32_t* pSrc, int len) {
  Min32s acc;
  reduce(pSrc, len, acc);
  return acc.min();
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksMinIndex_32s)(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pIndx) {
  const int32_t minimum = minimumOf(pSrc, len);
  store<int32_t>(pMin, minimum);
  store<int32_t>(pIndx, firstIndexOf(pSrc, len, minimum));
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksMin_32s)(const int32_t* pSrc, int len, int32_t* pMin) {
  if (const ZvksStatus s = checkPointers(pSrc, pMin); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  store<int32_t>(pMin, minimumOf(pSrc, len));
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMinIndex_32s)(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pIndx) {
  if (const ZvksStatus s = checkPointers(pSrc, pMin); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if (pIndx == nullptr) return ZVKS_VARIANT(ownzvksMin_32s)(pSrc, len, pMin);
  ZVKS_VARIANT(ownzvksMinIndex_32s)(pSrc, len, pMin, pIndx);
  return zvksStsOk;
}
