// elementwise_extremes.cpp: the element-wise minimum or maximum of two 32-bit vectors, into the second.
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "stats/extremes.h"
#include "stats/stats.h"
#include "stats/transform.h"

namespace ZVKS_NS {
namespace {

// Stateless operation handed to combineInto: block and element must agree on every value, so that
// an element's result does not depend on which of them handles it.
template <bool Minimum>
struct Pick32s {
  // Must equal what block consumes: two registers of four 32-bit lanes.
  static constexpr int width = 8;
  __m128i pick(__m128i a, __m128i b) const { return Minimum ? min32(a, b) : max32(a, b); }
  // Both registers of each operand are loaded before the first store, so the second half of dst is
  // read before anything is written. The unaligned loads and stores put no alignment demand on
  // either pointer.
  void block(const int32_t* src, int32_t* dst) const {
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), pick(a0, b0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4), pick(a1, b1));
  }
  // Signed comparison, as in pick: for 5 and -3 the minimum is -3 and the maximum 5.
  int32_t element(int32_t a, int32_t b) const { return Minimum ? (a <= b ? a : b) : (a >= b ? a : b); }
};

// Pointers are checked before the length, so a call failing both gets the pointer status, and
// pSrcDst is untouched on either failure.
template <bool Minimum>
inline ZvksStatus pickInto(const int32_t* pSrc, int32_t* pSrcDst, int len,
                           void (*kernel)(const int32_t*, int32_t*, int)) {
  if (const ZvksStatus s = checkPointers(pSrc, pSrcDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  kernel(pSrc, pSrcDst, len);
  return zvksStsOk;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksMinElem_32s)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  combineInto(pSrc, pSrcDst, len, Pick32s<true>{});
}

extern "C" void ZVKS_VARIANT(ownzvksMaxElem_32s)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  combineInto(pSrc, pSrcDst, len, Pick32s<false>{});
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMinElem_32s)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  return pickInto<true>(pSrc, pSrcDst, len, &ZVKS_VARIANT(ownzvksMinElem_32s));
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMaxElem_32s)(const int32_t* pSrc, int32_t* pSrcDst, int len) {
  return pickInto<false>(pSrc, pSrcDst, len, &ZVKS_VARIANT(ownzvksMaxElem_32s));
}
