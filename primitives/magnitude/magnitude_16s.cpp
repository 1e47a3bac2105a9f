// magnitude_16s.cpp: magnitudes of split and interleaved 16-bit complex values (compiled once per level).
#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "common/checks.h"
#include "common/memory.h"
#include "core/zero_copy_fill.h"
#include "divide/head_block_tail.h"
#include "magnitude/magnitude.h"
#include "parallel/parallel_split.h"
#include "sqrt/rounded_root.h"

namespace ZVKS_NS {
namespace {

// The upper levels hand vectors from this length on to the parallel split.
constexpr bool kSplitsLongVectors = kLevel != Level::base;
// Applies only where kSplitsLongVectors is true: a length of 2047 goes straight to the middle
// layer, 2048 goes through the wrapper.
constexpr int kParallelFromLength = 2048;
constexpr int kRootBlock = 8;
constexpr int kKernelMaxScale = 15;
// At scale 16 the magnitude, at most sqrt(2^31) * 2^-16 = 0.707, rounds to 1 exactly when the power passes 2^30.
constexpr int kHalfUnitScale = 16;
constexpr uint32_t kHalfUnitPower = uint32_t{1} << 30;

// re^2 + im^2 in 32 bits, 2^31 kept as 2^31.
uint32_t power(int16_t re, int16_t im) {
  // Each square is at most 2^30 and fits int32_t, but the sum for (-32768, -32768) is 2^31, which
  // does not. The operands are therefore converted before the addition, not after it.
  return static_cast<uint32_t>(int32_t{re} * re) + static_cast<uint32_t>(int32_t{im} * im);
}

// The scale factors whose results are known from the power alone; pair(i) gives element i's parts.
template <typename Pair>
void fixedScaleMagnitudes(int16_t* pDst, int len, int scaleFactor, Pair pair) {
  // From scale 17 on the largest magnitude, sqrt(2^31) * 2^-17 = 0.354, rounds to 0, so the source
  // is not read at all.
  if (scaleFactor > kHalfUnitScale) {
    ZVKS_VARIANT(zvksZero_16s)(pDst, len);
    return;
  }
  for (int i = 0; i < len; ++i) {
    // Both parts are loaded before element i is stored, so this loop also works when the
    // destination starts at the same address as a source.
    const auto [re, im] = pair(i);
    // The comparison is strict because of the tie: (-32768, 0) has power 2^30 and magnitude
    // exactly 0.5, which gives 0, while (-32768, 1) gives 1. Below -14 the smallest nonzero
    // magnitude, 1, already scales to at least 2^15 = 32768, so every nonzero element saturates to
    // 32767.
    const int16_t m = scaleFactor == kHalfUnitScale ? (power(re, im) > kHalfUnitPower ? 1 : 0)
                                                    : ((re | im) != 0 ? INT16_MAX : 0);  // below -14
    store<int16_t>(pDst + i, m);
  }
}

// Must stay in step with fixedScaleMagnitudes, which treats any scale factor other than 16 and
// above as lying below the kernel's range. A factor wrongly refused here would turn every nonzero
// element into 32767.
bool kernelScale(int scaleFactor) { return scaleFactor >= kRootMinScale && scaleFactor <= kKernelMaxScale; }

__m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// ---- split parts

extern "C" ZvksStatus ZVKS_VARIANT(zvksMagn_16s_Sfs)(const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst,
                                                     int len, int scaleFactor) {
  // The pointer check comes first, so its status is the one returned when the length is bad too.
  // The scale factor needs no check, since the middle layer accepts any value.
  if (const ZvksStatus s = checkPointers(pSrcRe, pSrcIm, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if constexpr (kSplitsLongVectors) {
    if (len >= kParallelFromLength) {
      ZVKS_VARIANT(ownzvksMagn_16s_Sfs_omp)(pSrcRe, pSrcIm, pDst, len, scaleFactor);
      return zvksStsOk;
    }
  }
  ZVKS_VARIANT(ownzvksMagn_16s_Sfs)(pSrcRe, pSrcIm, pDst, len, scaleFactor);
  return zvksStsOk;
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16s_Sfs)(const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst, int len,
                                                  int scaleFactor) {
  if (kernelScale(scaleFactor)) return ZVKS_VARIANT(ownzvksMagn_16s_Sfs_Kernel)(pSrcRe, pSrcIm, pDst, len, scaleFactor);
  fixedScaleMagnitudes(pDst, len, scaleFactor, [&](int i) {
    return std::pair{load<int16_t>(pSrcRe + i), load<int16_t>(pSrcIm + i)};
  });
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16s_Sfs_Kernel)(const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst,
                                                         int len, int scaleFactor) {
  const RoundedRoot root(scaleFactor);
  eachBlock<kRootBlock>(
      len,
      [&](int16_t* dst, const int16_t* re, const int16_t* im) {
        const __m128i r = load128(re);
        const __m128i i = load128(im);
        // Interleaving gives re0, im0, re1, im1 and so on, so multiplying a register by itself and
        // adding neighbours yields one re^2 + im^2 per 32-bit lane: elements 0 to 3 in lo, 4 to 7
        // in hi.
        const __m128i lo = _mm_unpacklo_epi16(r, i);
        const __m128i hi = _mm_unpackhi_epi16(r, i);
        // For (-32768, -32768) the lane holds 0x80000000, which is the power 2^31 only when read
        // as unsigned.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), root(_mm_madd_epi16(lo, lo), _mm_madd_epi16(hi, hi)));
      },
      pDst, pSrcRe, pSrcIm);
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16s_Sfs_omp)(const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst,
                                                      int len, int scaleFactor) {
  // Each part calls the middle layer, which covers all scale factors. The public entry would send
  // a part of 2048 or more elements back into the split.
  parallelSplit(len, [&](int start, int count) {
    ZVKS_VARIANT(ownzvksMagn_16s_Sfs)(pSrcRe + start, pSrcIm + start, pDst + start, count, scaleFactor);
  });
}

// ---- interleaved pairs

extern "C" ZvksStatus ZVKS_VARIANT(zvksMagn_16sc16s_Sfs)(const Zvks16sc* pSrc, int16_t* pDst, int len,
                                                         int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if constexpr (kSplitsLongVectors) {
    if (len >= kParallelFromLength) {
      ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs_omp)(pSrc, pDst, len, scaleFactor);
      return zvksStsOk;
    }
  }
  ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs)(pSrc, pDst, len, scaleFactor);
  return zvksStsOk;
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs)(const Zvks16sc* pSrc, int16_t* pDst, int len, int scaleFactor) {
  if (kernelScale(scaleFactor)) return ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs_Kernel)(pSrc, pDst, len, scaleFactor);
  fixedScaleMagnitudes(pDst, len, scaleFactor, [&](int i) {
    const Zvks16sc z = load<Zvks16sc>(pSrc + i);
    return std::pair{z.re, z.im};
  });
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs_Kernel)(const Zvks16sc* pSrc, int16_t* pDst, int len,
                                                             int scaleFactor) {
  const RoundedRoot root(scaleFactor);
  eachBlock<kRootBlock>(
      len,
      [&](int16_t* dst, const Zvks16sc* src) {
        // The pairs are already interleaved in memory, so no unpacking is needed: each 16-byte
        // load holds four elements, and src + 4 starts the second half of the block.
        const __m128i z0 = load128(src);
        const __m128i z1 = load128(src + 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), root(_mm_madd_epi16(z0, z0), _mm_madd_epi16(z1, z1)));
      },
      pDst, pSrc);
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs_omp)(const Zvks16sc* pSrc, int16_t* pDst, int len,
                                                          int scaleFactor) {
  // start counts complex elements, so the same index moves the source by 4 bytes and the
  // destination by 2 per element.
  parallelSplit(len, [&](int start, int count) {
    ZVKS_VARIANT(ownzvksMagn_16sc16s_Sfs)(pSrc + start, pDst + start, count, scaleFactor);
  });
}
