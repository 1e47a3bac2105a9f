// mdct16.cpp: the 16-bit MDCT of the encoder's filterbank: spec size, build, release and forward transform
// (compiled once per level).
//
// X[k] = 2 sum_n x[n] cos(2 pi / N (n + N/4 + 1/2)(k + 1/2)) times 2^-scaleFactor: a fold into N/4 complex values
// rotated by exp(-j t_i) in Q14 with data-driven headroom, an N/4-point complex FFT, a rotation into 32 bits and a
// conversion whose scale undoes the headroom, so that the output scale depends on the scale factor alone.
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "aac/dispatch_rows.h"
#include "aac/mdct16_spec.h"
#include "common/memory.h"
#include "common/work_buffer.h"
#include "convert/convert.h"
#include "core/allocator.h"
#include "core/zero_copy_fill.h"
#include "stats/stats.h"

namespace ZVKS_NS {
namespace {

constexpr int kSmallestLength = 32;
constexpr int64_t kSpecExtraBytes = 136;  // record, alignment and the twiddle table's rounding
constexpr int64_t kAlignRoom = 32;
constexpr int kInnerFlag = zvksFftNoDiv;
constexpr int kInnerHint = 0;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kQ14 = 16384.0;
constexpr int32_t kHeadroomFull = 32768;  // m 2^k at most this, then one more doubling while at most 23168
constexpr int32_t kHeadroomHalf = 23168;
constexpr int kFinalScaleMin = -15;
constexpr int kFinalScaleMax = 31;

bool validLength(int len) { return len >= kSmallestLength && (len & (len - 1)) == 0; }

// log2(N/4) by doubling from 1 while below N/4.
int innerOrderOf(int len) {
  int order = 0;
  for (int64_t v = 1; v < len / 4; v *= 2) ++order;
  return order;
}

// Inner failures from sizes beyond 32 bits come back as the MDCT's length error.
ZvksStatus asLengthError(ZvksStatus s) { return s == zvksStsOrderErr ? zvksStsLengthErr : s; }

int64_t mdctWorkBytes(int len, int innerWork) {
  return std::max<int64_t>(4 * int64_t{len}, innerWork) + len + kAlignRoom;
}

ZvksStatus minMax(const int16_t* src, int len, int16_t* mn, int16_t* mx) {
  if constexpr (kLevel == Level::n8)
    return n8_ownzvksMdctMinMax_16s(src, len, mn, mx);
  else
    return ZVKS_VARIANT(zvksMinMax_16s)(src, len, mn, mx);
}
ZvksStatus convert(const int32_t* src, int16_t* dst, int len, int scale) {
  if constexpr (kLevel == Level::n8)
    return n8_ownzvksMdctConvert_32s16s_Sfs(src, dst, len, scale);
  else
    return ZVKS_VARIANT(zvksConvert_32s16s_Sfs)(src, dst, len, scale);
}

// The largest s >= 0 with m 2^s <= 46336: the fold's rotated values then fit 16 bits.
int headroomShift(int32_t m) {
  int k = 0;
  while (int64_t{m} << (k + 1) <= kHeadroomFull) ++k;
  return (int64_t{m} << k) <= kHeadroomHalf ? k + 1 : k;
}

// The fold of the N samples into N/4 complex values, each (a + j b) exp(-j t_i) 2^(shift - 2) rounded half up,
// four values per step. Each a and b is a sum of two samples, so every product of the rotation is a pair of 16-bit
// products, one multiply-add lane: a pair holds a sample read forward (even positions) and one read backward (odd
// positions), and the twiddle pairs carry the signs. No lane overflows: |c| + |s| < 2^14.5.
void foldAndRotate(const int16_t* x, Zvks16sc* z, const int16_t* twiddles, int len, int shift) {
  const __m128i rounding = _mm_set1_epi32(int32_t{1} << (15 - shift));
  const __m128i down = _mm_cvtsi32_si128(16 - shift);
  const __m128i lowHalves = _mm_set1_epi32(0xFFFF);
  auto load128 = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
  // Samples p[0], p[2], p[4], p[6] (forward) or p[7], p[5], p[3], p[1] (backward), in the low or high halves.
  auto forwardLow = [&](int at) { return _mm_and_si128(load128(x + at), lowHalves); };
  auto backwardLow = [&](int at) { return _mm_srli_epi32(_mm_shuffle_epi32(load128(x + at), 0x1B), 16); };
  auto forwardHigh = [&](int at) { return _mm_slli_epi32(load128(x + at), 16); };
  auto backwardHigh = [&](int at) { return _mm_andnot_si128(lowHalves, _mm_shuffle_epi32(load128(x + at), 0x1B)); };
  auto halves = [&](__m128i low, __m128i high) {
    return _mm_or_si128(_mm_and_si128(low, lowHalves), _mm_slli_epi32(high, 16));
  };
  auto rotated = [&](__m128i sum) { return _mm_sra_epi32(_mm_add_epi32(sum, rounding), down); };
  auto put = [&](int i, __m128i re, __m128i im) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(z + i), halves(rotated(re), rotated(im)));
  };
  const __m128i zero = _mm_setzero_si128();
  const int quarter = len / 4, eighth = len / 8;
  for (int i = 0; i < quarter; i += 4) {
    const __m128i sc = load128(twiddles + 2 * i);
    const __m128i s = _mm_srai_epi32(_mm_slli_epi32(sc, 16), 16), c = _mm_srai_epi32(sc, 16);
    const __m128i ns = _mm_sub_epi32(zero, s), nc = _mm_sub_epi32(zero, c);
    if (i < eighth) {
      // a = -x[3N/4 - 1 - 2i] - x[3N/4 + 2i], b = x[N/4 - 1 - 2i] - x[N/4 + 2i]
      const __m128i first = _mm_or_si128(backwardLow(3 * quarter - 8 - 2 * i), forwardHigh(3 * quarter + 2 * i));
      const __m128i second = _mm_or_si128(backwardLow(quarter - 8 - 2 * i), forwardHigh(quarter + 2 * i));
      put(i, _mm_add_epi32(_mm_madd_epi16(first, halves(nc, nc)), _mm_madd_epi16(second, halves(s, ns))),
          _mm_add_epi32(_mm_madd_epi16(second, halves(c, nc)), _mm_madd_epi16(first, halves(s, s))));
    } else {
      // a = x[2i - N/4] - x[3N/4 - 1 - 2i], b = -x[N/4 + 2i] - x[5N/4 - 1 - 2i]
      const __m128i first = _mm_or_si128(forwardLow(2 * i - quarter), backwardHigh(3 * quarter - 8 - 2 * i));
      const __m128i second = _mm_or_si128(forwardLow(quarter + 2 * i), backwardHigh(5 * quarter - 8 - 2 * i));
      put(i, _mm_add_epi32(_mm_madd_epi16(first, halves(c, nc)), _mm_madd_epi16(second, halves(ns, ns))),
          _mm_add_epi32(_mm_madd_epi16(second, halves(nc, nc)), _mm_madd_epi16(first, halves(ns, s))));
    }
  }
}

// y[2i] = c Re Z + s Im Z, y[N/2 - 1 - 2i] = s Re Z - c Im Z, exact in 32 bits. Eight outputs at a time: the even
// ones from four values at i, the odd ones from the four mirrored values, each pair of products one multiply-add
// (no twiddle exceeds 2^14, so no pair reaches the one sum the instruction cannot hold).
void rotateOut(const Zvks16sc* z, int32_t* y, const int16_t* twiddles, int len) {
  const int quarter = len / 4;
  auto load128 = [](const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); };
  auto cosineSine = [](__m128i sc) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(sc, 0xB1), 0xB1); };
  const __m128i negateCosine = _mm_set_epi16(-1, 0, -1, 0, -1, 0, -1, 0);
  auto sineMinusCosine = [&](__m128i sc) { return _mm_sub_epi16(_mm_xor_si128(sc, negateCosine), negateCosine); };
  for (int i = 0; i < quarter; i += 4) {
    const int mirror = quarter - 4 - i;
    const __m128i even = _mm_madd_epi16(load128(z + i), cosineSine(load128(twiddles + 2 * i)));
    const __m128i odd = _mm_madd_epi16(load128(z + mirror), sineMinusCosine(load128(twiddles + 2 * mirror)));
    const __m128i oddAscending = _mm_shuffle_epi32(odd, 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + 2 * i), _mm_unpacklo_epi32(even, oddAscending));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(y + 2 * i + 4), _mm_unpackhi_epi32(even, oddAscending));
  }
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksMdctGetSize_16s)(int len, int* pSpecSize, int* pInitSize, int* pWorkSize) {
  if (pSpecSize == nullptr || pInitSize == nullptr || pWorkSize == nullptr) return zvksStsNullPointerErr;
  if (!validLength(len)) return zvksStsLengthErr;
  int spec = 0, init = 0, work = 0;
  if (const ZvksStatus s =
          ZVKS_VARIANT(ownzvksFftGetSizeComplex_16sc)(innerOrderOf(len), kInnerFlag, kInnerHint, &spec, &init, &work);
      s != zvksStsOk)
    return asLengthError(s);
  const int64_t specBytes = int64_t{spec} + len + kSpecExtraBytes;
  const int64_t workBytes = mdctWorkBytes(len, work);
  if (specBytes > INT32_MAX || workBytes > INT32_MAX) return zvksStsLengthErr;
  store<int>(pSpecSize, int(specBytes));
  store<int>(pInitSize, init);
  store<int>(pWorkSize, int(workBytes));
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMdctInit_16s)(ZvksMdctSpec_16s** ppSpec, int len, uint8_t* pSpecBuffer,
                                                     uint8_t* pInitBuffer) {
  if (ppSpec == nullptr || pSpecBuffer == nullptr || pInitBuffer == nullptr) return zvksStsNullPointerErr;
  if (!validLength(len)) return zvksStsLengthErr;
  auto* spec = reinterpret_cast<ZvksMdctSpec_16s*>(alignUp(pSpecBuffer, 32));
  ZVKS_VARIANT(zvksZero_8u)(reinterpret_cast<uint8_t*>(spec), sizeof(ZvksMdctSpec_16s));
  spec->libraryAllocated = 0;
  auto* twiddles = reinterpret_cast<int16_t*>(alignUp(reinterpret_cast<uint8_t*>(spec + 1), 32));
  spec->twiddles = twiddles;
  spec->length = len;
  spec->innerOrder = innerOrderOf(len);
  ZvksStatus s = ZVKS_VARIANT(ownzvksFftInitComplex_16sc)(&spec->fftSpec, spec->innerOrder, kInnerFlag, kInnerHint,
                                                          reinterpret_cast<uint8_t*>(twiddles) + len, pInitBuffer);
  int innerWork = 0;
  if (s == zvksStsOk) s = ownzvksFftGetBufSizeComplex_16sc(spec->fftSpec, &innerWork);
  if (s == zvksStsOk && mdctWorkBytes(len, innerWork) > INT32_MAX) s = zvksStsLengthErr;
  if (s != zvksStsOk) {
    spec->id = 0;
    return asLengthError(s);
  }
  spec->workBytes = int32_t(mdctWorkBytes(len, innerWork));
  const double step = kTwoPi / len;
  for (int k = 0; k < len / 4; ++k) {
    const double t = (k + 0.125) * step;
    twiddles[2 * k] = int16_t(int32_t(std::sin(t) * kQ14 + 0.5));
    twiddles[2 * k + 1] = int16_t(int32_t(std::cos(t) * kQ14 + 0.5));
  }
  spec->id = zvksSpecIdMdct_16s;
  store<ZvksMdctSpec_16s*>(ppSpec, spec);
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMdctFree_16s)(ZvksMdctSpec_16s* pSpec) {
  if (pSpec == nullptr) return zvksStsNullPointerErr;
  if (pSpec->id != zvksSpecIdMdct_16s) return zvksStsContextErr;
  pSpec->id = 0;
  if (pSpec->libraryAllocated != 0) {
    if (pSpec->fftSpec != nullptr) ZVKS_VARIANT(ownzvksFftFreeComplex_16sc)(pSpec->fftSpec);
    ZVKS_VARIANT(zvksFree)(pSpec);
  }
  return zvksStsOk;
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksMdctFwd_16s_Sfs)(const int16_t* pSrc, int16_t* pDst,
                                                        const ZvksMdctSpec_16s* pSpec, int scaleFactor,
                                                        uint8_t* pBuffer) {
  if (pSpec == nullptr) return zvksStsNullPointerErr;
  if (pSpec->id != zvksSpecIdMdct_16s) return zvksStsContextErr;
  if (pSrc == nullptr || pDst == nullptr) return zvksStsNullPointerErr;
  WorkBuffer work(pBuffer, pSpec->workBytes);
  if (work.data() == nullptr) return zvksStsNoMemoryErr;
  const int len = pSpec->length;
  int16_t mn = 0, mx = 0;
  minMax(pSrc, len, &mn, &mx);
  const int32_t m = std::max<int32_t>(mx, -int32_t{mn});
  if (m == 0) {
    ZVKS_VARIANT(zvksZero_16s)(pDst, len / 2);
    return zvksStsOk;
  }
  const int shift = headroomShift(m);
  auto* z = work.as<Zvks16sc>();
  uint8_t* behind = work.data() + len;  // the inner FFT's work, then the rotated products
  foldAndRotate(pSrc, z, pSpec->twiddles, len, shift);
  if (const ZvksStatus s =
          ZVKS_VARIANT(ownzvksFftFwdComplex_16sc_Sfs)(z, z, pSpec->fftSpec, pSpec->innerOrder + 1, behind);
      s != zvksStsOk)
    return s;
  auto* y = reinterpret_cast<int32_t*>(behind);
  rotateOut(z, y, pSpec->twiddles, len);
  const int64_t finalScale = int64_t{scaleFactor} - pSpec->innerOrder + shift + 10;
  convert(y, pDst, len / 2, int(std::clamp<int64_t>(finalScale, kFinalScaleMin, kFinalScaleMax)));
  return zvksStsOk;
}

// The slot-2/3 body's checked copies: the same checks as the statistics and conversion primitives, whose kernels
// they run.
extern "C" ZvksStatus ZVKS_VARIANT(ownzvksMdctMinMax_16s)(const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax) {
  return ZVKS_VARIANT(zvksMinMax_16s)(pSrc, len, pMin, pMax);
}

extern "C" void ZVKS_VARIANT(ownzvksMdctConvert_32s16s_NoScale)(const int32_t* pSrc, int16_t* pDst, int len) {
  ZVKS_VARIANT(ownzvksConvert_32s16s_Sfs0)(pSrc, pDst, len);
}
extern "C" void ZVKS_VARIANT(ownzvksMdctConvert_32s16s_ShiftLeft)(const int32_t* pSrc, int16_t* pDst, int len,
                                                                  int shift) {
  ZVKS_VARIANT(ownzvksConvert_32s16s_SfsNeg)(pSrc, pDst, len, shift);
}
extern "C" void ZVKS_VARIANT(ownzvksMdctConvert_32s16s_ShiftRight)(const int32_t* pSrc, int16_t* pDst, int len,
                                                                   int shift) {
  ZVKS_VARIANT(ownzvksConvert_32s16s_SfsPos)(pSrc, pDst, len, shift);
}

extern "C" ZvksStatus ZVKS_VARIANT(ownzvksMdctConvert_32s16s_Sfs)(const int32_t* pSrc, int16_t* pDst, int len,
                                                                  int scaleFactor) {
  if (pSrc == nullptr || pDst == nullptr) return zvksStsNullPointerErr;
  if (len < 1) return zvksStsLengthErr;
  if (scaleFactor == 0)
    ZVKS_VARIANT(ownzvksMdctConvert_32s16s_NoScale)(pSrc, pDst, len);
  else if (scaleFactor < 0)
    ZVKS_VARIANT(ownzvksMdctConvert_32s16s_ShiftLeft)(pSrc, pDst, len, std::min(-std::max(scaleFactor, -15), 15));
  else
    ZVKS_VARIANT(ownzvksMdctConvert_32s16s_ShiftRight)(pSrc, pDst, len, std::min(scaleFactor, 31));
  return zvksStsOk;
}
