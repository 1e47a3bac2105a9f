// div_32s.cpp: element-wise division of 32-bit vectors in double precision (compiled once per level).
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "divide/divide.h"
#include "divide/head_block_tail.h"
#include "divide/lanes.h"
#include "divide/quotient_rules.h"
#include "parallel/parallel_split.h"

namespace ZVKS_NS {
namespace {

constexpr int kKernelMinScale = -62;
constexpr int kKernelMaxScale = 32;
// The upper levels hand vectors from this length on to the parallel split.
constexpr int kParallelFromLength = 1024;
constexpr int kBlock = 4;

int kernelQuotients(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor) {
  if constexpr (kLevel != Level::base) {
    if (len >= kParallelFromLength) return ZVKS_VARIANT(ownzvksDiv_32s_omp)(pSrc1, pSrc2, pDst, len, scaleFactor);
  }
  return ZVKS_VARIANT(ownzvksDiv_32s)(pSrc1, pSrc2, pDst, len, scaleFactor);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksDiv_32s_Sfs)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len,
                                                    int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc1, pSrc2, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  const bool zeroDivisor = scaleFactor < kKernelMinScale || scaleFactor > kKernelMaxScale
                               ? fixedScaleQuotients(pSrc1, pSrc2, pDst, len, scaleFactor > kKernelMaxScale)
                               : kernelQuotients(pSrc1, pSrc2, pDst, len, scaleFactor) != 0;
  return zeroDivisor ? zvksStsDivideByZeroWarn : zvksStsOk;
}

// q = (dividend * 2^-s) / divisor in double precision: the product is exact and the division rounds once; q is
// clamped to the 32-bit range and rounded to nearest, ties to even.
extern "C" int ZVKS_VARIANT(ownzvksDiv_32s)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len,
                                            int scaleFactor) {
  const __m128d scale = _mm_set1_pd(powerOfTwoD(-scaleFactor));
  const __m128d lowest = _mm_set1_pd(-2147483648.0);
  const __m128d highest = _mm_set1_pd(2147483647.0);
  auto quotients = [&](__m128d x, __m128d d) {
    return _mm_min_pd(_mm_max_pd(_mm_div_pd(_mm_mul_pd(x, scale), d), lowest), highest);
  };
  __m128i zeroDivisors = _mm_setzero_si128();
  eachBlock<kBlock>(
      len,
      [&](int32_t* dst, const int32_t* divisor, const int32_t* dividend) {
        const __m128i d = lanes::load128(divisor);
        const __m128i x = lanes::load128(dividend);
        const __m128i zero = _mm_cmpeq_epi32(d, _mm_setzero_si128());
        zeroDivisors = _mm_or_si128(zeroDivisors, zero);
        const __m128i safe = _mm_sub_epi32(d, zero);  // 0 becomes 1: finite lanes, replaced below
        const __m128i q = lanes::joinRounded(quotients(lanes::doublesLow(x), lanes::doublesLow(safe)),
                                             quotients(lanes::doublesHigh(x), lanes::doublesHigh(safe)));
        lanes::store128(dst, lanes::select(zero, lanes::saturationBySign(x), q));
      },
      pDst, pSrc1, pSrc2);
  return _mm_movemask_epi8(zeroDivisors) != 0;
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_32s_omp)(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len,
                                                int scaleFactor) {
  return parallelSplit(len, [&](int start, int count) {
    return ZVKS_VARIANT(ownzvksDiv_32s)(pSrc1 + start, pSrc2 + start, pDst + start, count, scaleFactor);
  });
}
