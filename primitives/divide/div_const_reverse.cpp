// div_const_reverse.cpp: a 16-bit unsigned constant divided by each element of a vector, in place (compiled once
// per level).
//
// Where an element sits decides how it is divided: single elements before the destination's 16-byte boundary and
// after the last whole block of eight divide exactly; the blocks refine a reciprocal estimate. Both round every
// quotient alike but an exact half, which a block may round either way.
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "common/memory.h"
#include "core/zero_copy_fill.h"
#include "divide/divide.h"
#include "divide/estimates.h"
#include "divide/head_block_tail.h"
#include "divide/lanes.h"
#include "parallel/parallel_split.h"

namespace ZVKS_NS {
namespace {

// The upper levels hand vectors from this length on to the parallel split.
constexpr int kParallelFromLength = 2048;
constexpr int kBlock = 8;
constexpr uint16_t kZeroElementResult = 0xFFFF;

// A zero constant: every element becomes 0; true when an element was 0 (the scan stops at the first).
bool zeroQuotients(const uint16_t* pSrc, uint16_t* pDst, int len) {
  bool zeroElement = false;
  for (int i = 0; i < len && !zeroElement; ++i) zeroElement = load<uint16_t>(pSrc + i) == 0;
  ZVKS_VARIANT(zvksZero_16s)(reinterpret_cast<int16_t*>(pDst), len);
  return zeroElement;
}

int kernelQuotients(const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int len) {
  if constexpr (kLevel != Level::base) {
    if (len >= kParallelFromLength) return ZVKS_VARIANT(ownzvksDivCRev_16u_omp)(pSrc, val, pDst, len);
  }
  return ZVKS_VARIANT(ownzvksDivCRev_16u)(pSrc, val, pDst, len);
}

// Quotients of 0 to 65535 in 32-bit lanes packed to unsigned 16 bits.
__m128i packUnsigned(__m128i lo, __m128i hi) {
  const __m128i bias = _mm_set1_epi32(32768);
  return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(lo, bias), _mm_sub_epi32(hi, bias)), _mm_set1_epi16(-32768));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksDivCRevInplace_16u)(uint16_t val, uint16_t* pSrcDst, int len) {
  if (const ZvksStatus s = checkPointers(pSrcDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  return ZVKS_VARIANT(ownzvksDivCRevInplace_16u)(pSrcDst, val, pSrcDst, len);
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksDivCRevInplace_16u)(const uint16_t* pSrc, uint16_t val, uint16_t* pDst,
                                                              int len) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  const bool zeroElement = val == 0 ? zeroQuotients(pSrc, pDst, len) : kernelQuotients(pSrc, val, pDst, len) != 0;
  return zeroElement ? zvksStsDivideByZeroWarn : zvksStsOk;
}

// An element 0 gives 65535. A single element: val / x as one single-precision division, rounded to nearest, ties
// to even. A block lane: the quotient series on the short reciprocal estimate of x, rounded the same way; its exact
// products keep 65535 / 2 at exactly 32767.5, so that a block rounds it to 32768 like a single element.
extern "C" int ZVKS_VARIANT(ownzvksDivCRev_16u)(const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int len) {
  const float c = static_cast<float>(val);
  bool zeroSeen = false;
  auto single = [&](int i) {
    const uint16_t x = load<uint16_t>(pSrc + i);
    zeroSeen |= x == 0;
    const uint16_t q =
        x == 0 ? kZeroElementResult : static_cast<uint16_t>(_mm_cvtss_si32(_mm_set_ss(c / static_cast<float>(x))));
    store<uint16_t>(pDst + i, q);
  };

  const __m128 dividend = _mm_set1_ps(c);
  auto four = [&](__m128i x) {
    const __m128 d = _mm_cvtepi32_ps(x);
    return _mm_cvtps_epi32(estimate::refinedQuotient(dividend, d, estimate::shortReciprocal(d)));
  };
  __m128i zeroLanes = _mm_setzero_si128();
  auto block = [&](int i) {
    const __m128i x = lanes::load128(pSrc + i);
    const __m128i zero = _mm_cmpeq_epi16(x, _mm_setzero_si128());
    zeroLanes = _mm_or_si128(zeroLanes, zero);
    const __m128i safe = _mm_sub_epi16(x, zero);  // 0 becomes 1: finite lanes, replaced below
    const __m128i q = packUnsigned(four(_mm_unpacklo_epi16(safe, _mm_setzero_si128())),
                                   four(_mm_unpackhi_epi16(safe, _mm_setzero_si128())));
    lanes::store128(pDst + i, _mm_or_si128(q, zero));
  };
  headBlockTail<kBlock>(len, headTo16Bytes(pDst, len), single, block);
  return zeroSeen || _mm_movemask_epi8(zeroLanes) != 0;
}

extern "C" int ZVKS_VARIANT(ownzvksDivCRev_16u_omp)(const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int len) {
  return parallelSplit(len, [&](int start, int count) {
    return ZVKS_VARIANT(ownzvksDivCRev_16u)(pSrc + start, val, pDst + start, count);
  });
}
