// div_16s.cpp: element-wise division of 16-bit vectors (compiled once per level).
//
// Scale factors -5 to 15 run in single precision through a refined reciprocal estimate, with one of two designs:
// the base level's quotient series, exactly rounded, and the upper levels' Newton step, which can round a quotient
// within 2^-20 of a half to the other neighbour. Scale factors -30 to -6 run in double precision on every level.
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "common/memory.h"
#include "common/saturate.h"
#include "divide/divide.h"
#include "divide/estimates.h"
#include "divide/head_block_tail.h"
#include "divide/lanes.h"
#include "divide/quotient_rules.h"
#include "parallel/parallel_split.h"

namespace ZVKS_NS {
namespace {

constexpr int kKernelMinScale = -30;
constexpr int kKernelMaxScale = 15;
constexpr int kSingleMinScale = -5;
// The upper levels hand vectors from this length on to the parallel split.
constexpr int kParallelFromLength = 1024;
constexpr int kBlock = 8;
constexpr int kDoubleBlock = 4;

// Clears the two lowest bits of each pattern after adding `raise` to it: a quotient just below an integer or a
// half comes up to it, one just above it stays above.
__m128i raiseAndTruncate(__m128 q, __m128i raise) {
  const __m128i kKeep = _mm_set1_epi32(~3);
  return _mm_and_si128(_mm_add_epi32(_mm_castps_si128(q), raise), kKeep);
}

// Base design: D = divisor * 2^s (s >= 0) and N = dividend * 2^-s (s < 0), both exact. A single element divides;
// a block of eight refines a short reciprocal estimate, whose exact products leave the quotient within a unit in
// the last place, and raises it by one unit before truncating to four: so both give the rounded quotient.
[[maybe_unused]] int estimateQuotientsBase(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                           int scaleFactor) {
  const int divisorShift = scaleFactor >= 0 ? scaleFactor : 0;
  const int dividendShift = scaleFactor >= 0 ? 0 : -scaleFactor;
  // A zero divisor's substitute makes the quotient dividend * 32768, which saturates by sign.
  const float zeroDivisor = powerOfTwoF(scaleFactor >= 0 ? -15 : -15 - scaleFactor);
  bool zeroSeen = false;

  auto single = [&](int i) {
    const int16_t d = load<int16_t>(pSrc1 + i);
    const int16_t x = load<int16_t>(pSrc2 + i);
    int16_t q;
    if (d == 0) {
      zeroSeen = true;
      q = zeroDivisorResult(x);
    } else {
      const float n = static_cast<float>(int32_t{x} * (1 << dividendShift));
      const float dd = static_cast<float>(int32_t{d} * (1 << divisorShift));
      q = saturate<int16_t>(_mm_cvtss_si32(_mm_set_ss(n / dd)));
    }
    store<int16_t>(pDst + i, q);
  };

  const __m128i divisorCount = _mm_cvtsi32_si128(divisorShift);
  const __m128i dividendCount = _mm_cvtsi32_si128(dividendShift);
  const __m128 zeroSubstitute = _mm_set1_ps(zeroDivisor);
  const __m128i oneUnit = _mm_set1_epi32(1);
  auto four = [&](__m128i d, __m128i x) {
    const __m128i zero = _mm_cmpeq_epi32(d, _mm_setzero_si128());
    const __m128 dd = lanes::select(zero, zeroSubstitute, _mm_cvtepi32_ps(_mm_sll_epi32(d, divisorCount)));
    const __m128 n = _mm_cvtepi32_ps(_mm_sll_epi32(x, dividendCount));
    const __m128 q = estimate::refinedQuotient(n, dd, estimate::shortReciprocal(dd));
    return _mm_cvtps_epi32(_mm_castsi128_ps(raiseAndTruncate(q, oneUnit)));
  };
  __m128i zeroLanes = _mm_setzero_si128();
  auto block = [&](int i) {
    const __m128i d = lanes::load128(pSrc1 + i);
    const __m128i x = lanes::load128(pSrc2 + i);
    zeroLanes = _mm_or_si128(zeroLanes, _mm_cmpeq_epi16(d, _mm_setzero_si128()));
    const __m128i lo = four(lanes::widenLow(d), lanes::widenLow(x));
    const __m128i hi = four(lanes::widenHigh(d), lanes::widenHigh(x));
    lanes::store128(pDst + i, _mm_packs_epi32(lo, hi));
  };
  headBlockTail<kBlock>(len, headTo16Bytes(pDst, len), single, block);
  return zeroSeen || _mm_movemask_epi8(zeroLanes) != 0;
}

// Upper levels' design: X and D are the operands times 65536; r1 = (2 - D * r0) * r0 from the processor's
// estimate r0; q = X * r1; a nonzero q's pattern gains -s in its exponent and one unit before truncation to four.
[[maybe_unused]] int estimateQuotientsUpper(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                            int scaleFactor) {
  const __m128 zeroSubstitute = _mm_set1_ps(powerOfTwoF(-scaleFactor));
  const __m128i scaleAndUnit = _mm_set1_epi32(-scaleFactor * (1 << 23) + 1);
  auto four = [&](__m128i d, __m128i x) {
    const __m128i zero = _mm_cmpeq_epi32(d, _mm_setzero_si128());
    const __m128 dd = lanes::select(zero, zeroSubstitute, _mm_cvtepi32_ps(d));
    const __m128 q = _mm_mul_ps(_mm_cvtepi32_ps(x), estimate::newtonReciprocal(dd, estimate::reciprocal(dd)));
    const __m128i nonzero = _mm_castps_si128(_mm_cmpneq_ps(q, _mm_setzero_ps()));
    return _mm_cvtps_epi32(_mm_castsi128_ps(raiseAndTruncate(q, _mm_and_si128(nonzero, scaleAndUnit))));
  };
  __m128i zeroLanes = _mm_setzero_si128();
  eachBlock<kBlock>(
      len,
      [&](int16_t* dst, const int16_t* divisor, const int16_t* dividend) {
        const __m128i d = lanes::load128(divisor);
        const __m128i x = lanes::load128(dividend);
        zeroLanes = _mm_or_si128(zeroLanes, _mm_cmpeq_epi16(d, _mm_setzero_si128()));
        const __m128i lo = four(lanes::upperLow(d), lanes::upperLow(x));
        const __m128i hi = four(lanes::upperHigh(d), lanes::upperHigh(x));
        lanes::store128(dst, _mm_packs_epi32(lo, hi));
      },
      pDst, pSrc1, pSrc2);
  return _mm_movemask_epi8(zeroLanes) != 0;
}

// s from -30 to -6: q = dividend * 2^-s / divisor in double precision, one rounded division of exact operands,
// clamped to the 16-bit range and rounded to nearest, ties to even.
int doubleQuotients(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor) {
  const __m128d scale = _mm_set1_pd(powerOfTwoD(-scaleFactor));
  const __m128d lowest = _mm_set1_pd(-32768.0);
  const __m128d highest = _mm_set1_pd(32767.0);
  auto quotients = [&](__m128d x, __m128d d) {
    return _mm_min_pd(_mm_max_pd(_mm_div_pd(_mm_mul_pd(x, scale), d), lowest), highest);
  };
  __m128i zeroLanes = _mm_setzero_si128();
  eachBlock<kDoubleBlock>(
      len,
      [&](int16_t* dst, const int16_t* divisor, const int16_t* dividend) {
        const __m128i d = lanes::widenLow(lanes::load64(divisor));
        const __m128i x = lanes::widenLow(lanes::load64(dividend));
        const __m128i zero = _mm_cmpeq_epi32(d, _mm_setzero_si128());
        zeroLanes = _mm_or_si128(zeroLanes, zero);
        const __m128i safe = _mm_sub_epi32(d, zero);  // 0 becomes 1: finite lanes, replaced below
        const __m128i q = lanes::joinRounded(quotients(lanes::doublesLow(x), lanes::doublesLow(safe)),
                                             quotients(lanes::doublesHigh(x), lanes::doublesHigh(safe)));
        const __m128i result = lanes::select(zero, lanes::saturationBySign(x), q);
        lanes::store64(dst, _mm_packs_epi32(result, result));
      },
      pDst, pSrc1, pSrc2);
  return _mm_movemask_epi8(zeroLanes) != 0;
}

int kernelQuotients(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor) {
  if constexpr (kLevel != Level::base) {
    if (len >= kParallelFromLength) return ZVKS_VARIANT(ownzvksDiv_16s_omp)(pSrc1, pSrc2, pDst, len, scaleFactor);
  }
  return ZVKS_VARIANT(ownzvksDiv_16s)(pSrc1, pSrc2, pDst, len, scaleFactor);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksDiv_16s_Sfs)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                                    int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc1, pSrc2, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  const bool zeroDivisor = scaleFactor < kKernelMinScale || scaleFactor > kKernelMaxScale
                               ? fixedScaleQuotients(pSrc1, pSrc2, pDst, len, scaleFactor > kKernelMaxScale)
                               : kernelQuotients(pSrc1, pSrc2, pDst, len, scaleFactor) != 0;
  return zeroDivisor ? zvksStsDivideByZeroWarn : zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksDivInplace_16s_Sfs)(const int16_t* pSrc, int16_t* pSrcDst, int len,
                                                           int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pSrcDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  return ZVKS_VARIANT(zvksDiv_16s_Sfs)(pSrc, pSrcDst, pSrcDst, len, scaleFactor);
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_16s)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                            int scaleFactor) {
  if (scaleFactor < kSingleMinScale) return doubleQuotients(pSrc1, pSrc2, pDst, len, scaleFactor);
  if constexpr (kLevel == zvks::Level::base)
    return estimateQuotientsBase(pSrc1, pSrc2, pDst, len, scaleFactor);
  else
    return estimateQuotientsUpper(pSrc1, pSrc2, pDst, len, scaleFactor);
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_16s_omp)(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len,
                                                int scaleFactor) {
  return parallelSplit(len, [&](int start, int count) {
    return ZVKS_VARIANT(ownzvksDiv_16s)(pSrc1 + start, pSrc2 + start, pDst + start, count, scaleFactor);
  });
}
