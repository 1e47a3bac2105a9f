// div_const.cpp: division of a 16-bit vector by a constant, in place (compiled once per level).
#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/checks.h"
#include "common/memory.h"
#include "core/zero_copy_fill.h"
#include "divide/divide.h"
#include "divide/head_block_tail.h"
#include "divide/lanes.h"
#include "divide/quotient_rules.h"
#include "parallel/parallel_split.h"

namespace ZVKS_NS {
namespace {

constexpr int kKernelMinScale = -30;
constexpr int kKernelMaxScale = 15;
// The upper levels hand vectors from this length on to the parallel split.
constexpr int kParallelFromLength = 4096;
constexpr int kBlock = 8;
// The largest single-precision value below 2^31: a product is confined to [-2^31, this] before its conversion.
constexpr float kLargestBelow2To31 = 2147483520.0f;

// Below -30 every nonzero element saturates by the sign of its quotient.
void saturatedQuotients(const int16_t* pSrc, int16_t val, int16_t* pDst, int len) {
  for (int i = 0; i < len; ++i) {
    const int16_t x = load<int16_t>(pSrc + i);
    store<int16_t>(pDst + i, x == 0 ? 0 : ((x < 0) == (val < 0) ? INT16_MAX : INT16_MIN));
  }
}

void kernelQuotients(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor) {
  if constexpr (kLevel != Level::base) {
    if (len >= kParallelFromLength) return ZVKS_VARIANT(ownzvksDivC_16s_omp)(pSrc, val, pDst, len, scaleFactor);
  }
  ZVKS_VARIANT(ownzvksDivC_16s)(pSrc, val, pDst, len, scaleFactor);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksDivCInplace_16s_Sfs)(int16_t val, int16_t* pSrcDst, int len, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrcDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  return ZVKS_VARIANT(ownzvksDivCInplace_16s_Sfs)(pSrcDst, val, pSrcDst, len, scaleFactor);
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksDivCInplace_16s_Sfs)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len,
                                                               int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if (val == 0) return zvksStsDivisorZeroErr;
  if (scaleFactor < kKernelMinScale)
    saturatedQuotients(pSrc, val, pDst, len);
  else if (scaleFactor > kKernelMaxScale)
    ZVKS_VARIANT(zvksZero_16s)(pDst, len);
  else
    kernelQuotients(pSrc, val, pDst, len, scaleFactor);
  return zvksStsOk;
}

// Every element times f = 2^-s / val, the factor rounded once to single precision and each product once more,
// then rounded to nearest, ties to even, and saturated: the reciprocal product, at times one off the exact quotient.
extern "C" void ZVKS_VARIANT(ownzvksDivC_16s)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len,
                                              int scaleFactor) {
  const float factor = powerOfTwoF(-scaleFactor) / static_cast<float>(val);
  // Products reach 2^31 only when 32768 * |f| does; then they are confined before the conversion.
  const bool confine = 32768.0f * std::fabs(factor) > kLargestBelow2To31;
  const __m128 f = _mm_set1_ps(factor);
  const __m128 lowest = _mm_set1_ps(-2147483648.0f);
  const __m128 highest = _mm_set1_ps(kLargestBelow2To31);
  auto four = [&](__m128i x) {
    __m128 p = _mm_mul_ps(_mm_cvtepi32_ps(x), f);
    if (confine) p = _mm_max_ps(_mm_min_ps(p, highest), lowest);
    return _mm_cvtps_epi32(p);
  };
  eachBlock<kBlock>(
      len,
      [&](int16_t* dst, const int16_t* src) {
        const __m128i x = lanes::load128(src);
        lanes::store128(dst, _mm_packs_epi32(four(lanes::widenLow(x)), four(lanes::widenHigh(x))));
      },
      pDst, pSrc);
}

extern "C" void ZVKS_VARIANT(ownzvksDivC_16s_omp)(const int16_t* pSrc, int16_t val, int16_t* pDst, int len,
                                                  int scaleFactor) {
  parallelSplit(len, [&](int start, int count) {
    ZVKS_VARIANT(ownzvksDivC_16s)(pSrc + start, val, pDst + start, count, scaleFactor);
  });
}
