// sqrt_32s16s.cpp: square root of 32-bit integers into 16-bit values (compiled once per level).
#include <emmintrin.h>

#include <cstdint>

#include "common/checks.h"
#include "common/memory.h"
#include "core/zero_copy_fill.h"
#include "divide/head_block_tail.h"
#include "parallel/parallel_split.h"
#include "sqrt/rounded_root.h"
#include "sqrt/sqrt.h"

namespace ZVKS_NS {
namespace {

// The upper levels hand vectors from this length on to the parallel split.
constexpr int kParallelFromLength = 1024;
// Eight 32-bit inputs fill two SSE registers, and their eight 16-bit roots fill one.
constexpr int kRootBlock = 8;

// Below -14 every positive root scales to 32768 or more.
int saturatedRoots(const int32_t* pSrc, int16_t* pDst, int len) {
  bool negative = false;
  for (int i = 0; i < len; ++i) {
    const int32_t x = load<int32_t>(pSrc + i);
    negative |= x < 0;
    // Zero and negative elements both store 0; the loop runs on after a negative one because later
    // outputs are still unwritten.
    store<int16_t>(pDst + i, x > 0 ? INT16_MAX : 0);
  }
  return negative;
}

// Above 16 the largest root, sqrt(2^31 - 1), scales below 0.36: all zeros.
int zeroRoots(const int32_t* pSrc, int16_t* pDst, int len) {
  ZVKS_VARIANT(zvksZero_16s)(pDst, len);
  // The outputs are already written here, so the scan can stop at the first negative element.
  for (int i = 0; i < len; ++i)
    if (load<int32_t>(pSrc + i) < 0) return 1;
  return 0;
}

// Length 1023 stays on the calling thread's kernel and 1024 goes to the split; the base level has
// no such branch.
int kernelRoots(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  if constexpr (kLevel != Level::base) {
    if (len >= kParallelFromLength) return ZVKS_VARIANT(ownzvksSqrt_32s16s_omp)(pSrc, pDst, len, scaleFactor);
  }
  return ZVKS_VARIANT(ownzvksSqrt_32s16s)(pSrc, pDst, len, scaleFactor);
}

// The arithmetic shift makes a mask of all ones for a negative lane, and the and-not clears it: -5
// gives 0, while 7 stays 7.
__m128i nonNegative(__m128i x) { return _mm_andnot_si128(_mm_srai_epi32(x, 31), x); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksSqrt_32s16s_Sfs)(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  int negative;
  // Both comparisons are strict, so the two limits themselves still go to the kernel.
  if (scaleFactor < kRootMinScale)
    negative = saturatedRoots(pSrc, pDst, len);
  else if (scaleFactor > kRootMaxScale)
    negative = zeroRoots(pSrc, pDst, len);
  else
    negative = kernelRoots(pSrc, pDst, len, scaleFactor);
  // The warning comes after the whole vector is processed; a negative element does not cut the
  // output short.
  return negative != 0 ? zvksStsSqrtNegativeWarn : zvksStsOk;
}

extern "C" int ZVKS_VARIANT(ownzvksSqrt_32s16s)(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  const RoundedRoot root(scaleFactor);
  __m128i signs = _mm_setzero_si128();  // every element ORed in before it is clamped
  eachBlock<kRootBlock>(
      len,
      [&](int16_t* dst, const int32_t* src) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4));
        // The unclamped inputs go in, since nonNegative clears the very sign bits collected here.
        signs = _mm_or_si128(signs, _mm_or_si128(x0, x1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), root(nonNegative(x0), nonNegative(x1)));
      },
      pDst, pSrc);
  // A mask of lane signs from 0 to 15, not a count: callers may only test it against zero.
  return _mm_movemask_ps(_mm_castsi128_ps(signs));
}

extern "C" int ZVKS_VARIANT(ownzvksSqrt_32s16s_omp)(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  return parallelSplit(len, [&](int start, int count) {
    // One offset moves both pointers, so each output stays paired with its input.
    return ZVKS_VARIANT(ownzvksSqrt_32s16s)(pSrc + start, pDst + start, count, scaleFactor);
  });
}
