// ln_32s16s.cpp: natural logarithm of 32-bit integers into 16-bit values (compiled once per level).
//
// From scale factor -14 to -1 the kernel evaluates the logarithm in single precision on blocks of 256 elements.
// Inside a block the path decides the last unit: a source at a multiple of 4 bytes, in a block of 32 or more,
// takes single elements up to its 16-byte boundary and then groups of eight, in which elements i and i + 4 share
// one division; everything else takes one division per element.
#include <emmintrin.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/checks.h"
#include "common/memory.h"
#include "logarithm/log_core.h"
#include "logarithm/logarithm.h"

namespace ZVKS_NS {
namespace {

constexpr int kKernelMinScale = -14;
constexpr int kBlockElements = 256;
// The kernel's work area: a header of four copies of K and four of L, then room for one value per element.
constexpr int kHeaderFloats = 8;
constexpr int kWorkFloats = kHeaderFloats + kBlockElements;
// Blocks shorter than this, or at a source address that is not a multiple of 4, run one division per element.
constexpr int kPairedFromLength = 32;
constexpr int kFlagZero = 2;
constexpr int kFlagNegative = 4;
constexpr int16_t kNonPositiveResult = INT16_MIN;

// round(ln 2 * 2^15): the only value below 32767 that a scale factor below -14 gives, for x = 2 at -15.
constexpr int16_t kLn2AtScaleMinus15 = 22713;
// The integer part of e^(j + 1/2), j = 1 to 20: x above T_j has a logarithm that rounds to more than j.
constexpr std::array<int32_t, 20> kRoundingThresholds = {
    4,     12,     33,     90,      244,     665,      1808,     4914,      13359,     36315,
    98715, 268337, 729416, 1982759, 5389698, 14650719, 39824784, 108254987, 294267566, 799902177};
// A shift right of a 32-bit int by this much or more is not defined; k is at most 21, so it gives 0.
constexpr int kShiftWidth = 32;

ZvksStatus warningOf(int32_t x) { return x == 0 ? zvksStsLnZeroWarn : zvksStsLnNegativeWarn; }

// Scale factor below -14: every x of 3 or more saturates, and so does x = 2 below -15.
ZvksStatus saturatedLogs(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  ZvksStatus warning = zvksStsOk;
  for (int i = 0; i < len; ++i) {
    const int32_t x = load<int32_t>(pSrc + i);
    int16_t y;
    if (x <= 0) {
      if (warning == zvksStsOk) warning = warningOf(x);
      y = kNonPositiveResult;
    } else if (x == 1) {
      y = 0;
    } else if (x == 2) {
      y = scaleFactor == kKernelMinScale - 1 ? kLn2AtScaleMinus15 : INT16_MAX;
    } else {
      y = INT16_MAX;
    }
    store<int16_t>(pDst + i, y);
  }
  return warning;
}

// Scale factor 0 and above: ln(x) rounded to the integer k first, then k shifted right, truncating.
ZvksStatus shiftedRoundedLogs(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  ZvksStatus warning = zvksStsOk;
  for (int i = 0; i < len; ++i) {
    const int32_t x = load<int32_t>(pSrc + i);
    int16_t y;
    if (x <= 0) {
      if (warning == zvksStsOk) warning = warningOf(x);
      y = kNonPositiveResult;
    } else {
      int k = 0;
      if (x >= 2) {
        k = 1;
        for (const int32_t t : kRoundingThresholds) k += x > t;
      }
      y = static_cast<int16_t>(scaleFactor >= kShiftWidth ? 0 : k >> scaleFactor);
    }
    store<int16_t>(pDst + i, y);
  }
  return warning;
}

__m128i load128(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksLn_32s16s_Sfs)(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor) {
  if (const ZvksStatus s = checkPointers(pSrc, pDst); s != zvksStsOk) return s;
  if (const ZvksStatus s = checkLength(len); s != zvksStsOk) return s;
  if (scaleFactor < kKernelMinScale) return saturatedLogs(pSrc, pDst, len, scaleFactor);
  if (scaleFactor >= 0) return shiftedRoundedLogs(pSrc, pDst, len, scaleFactor);

  alignas(16) float work[kWorkFloats];
  ZvksStatus warning = zvksStsOk;
  for (int start = 0; start < len; start += kBlockElements) {
    const int n = len - start < kBlockElements ? len - start : kBlockElements;
    const int flag = ZVKS_VARIANT(ownzvksLn_32s16s_SfsNeg)(pSrc + start, pDst + start, n, scaleFactor, work);
    if (warning == zvksStsOk && flag != 0) warning = flag == kFlagZero ? zvksStsLnZeroWarn : zvksStsLnNegativeWarn;
  }
  return warning;
}

extern "C" int ZVKS_VARIANT(ownzvksLn_32s16s_SfsNeg)(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor,
                                                     float* pWork) {
  // K = 2^-s made on its exponent field, and L = K * ln 2, exact since K is a power of two.
  const float k = std::bit_cast<float>(0x3f800000 - scaleFactor * (1 << 23));
  const float l = k * logcore::kLn2;
  for (int i = 0; i < 4; ++i) {
    pWork[i] = k;
    pWork[4 + i] = l;
  }
  const __m128 kk = _mm_load_ps(pWork);
  const __m128 ll = _mm_load_ps(pWork + 4);
  const __m128i one = _mm_set1_epi32(1);
  const __m128i nonPositiveResult = _mm_set1_epi32(kNonPositiveResult);
  __m128i nonPositive = _mm_setzero_si128();

  // The results of four elements, -32768 in place of those below 1.
  auto finish = [&](__m128i x, __m128 y) {
    const __m128i below = _mm_cmplt_epi32(x, one);
    nonPositive = _mm_or_si128(nonPositive, below);
    const __m128i r = _mm_cvtps_epi32(y);
    return _mm_or_si128(_mm_and_si128(below, nonPositiveResult), _mm_andnot_si128(below, r));
  };
  // One division per element, for `count` (1 to 4) elements from i; unused lanes hold 1.
  auto singles = [&](int i, int count) {
    alignas(16) std::array<int32_t, 4> x = {1, 1, 1, 1};
    std::memcpy(x.data(), pSrc + i, sizeof(int32_t) * static_cast<size_t>(count));
    const __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(x.data()));
    const logcore::Reduced r = logcore::reduce(v);
    const __m128i y = finish(v, logcore::scaledLog(logcore::ratio(r.m), r.e, kk, ll));
    alignas(16) std::array<int16_t, 8> out;
    _mm_store_si128(reinterpret_cast<__m128i*>(out.data()), _mm_packs_epi32(y, y));
    std::memcpy(pDst + i, out.data(), sizeof(int16_t) * static_cast<size_t>(count));
  };
  auto singlesFrom = [&](int i, int end) {
    for (; i < end; i += 4) singles(i, end - i < 4 ? end - i : 4);
  };
  // Eight elements from a 16-byte boundary, i and i + 4 sharing one division.
  auto paired = [&](int i) {
    const __m128i x0 = load128(pSrc + i);
    const __m128i x4 = load128(pSrc + i + 4);
    const logcore::Reduced r0 = logcore::reduce(x0);
    const logcore::Reduced r4 = logcore::reduce(x4);
    __m128 z0, z4;
    logcore::pairedRatios(r0.m, r4.m, z0, z4);
    const __m128i y0 = finish(x0, logcore::scaledLog(z0, r0.e, kk, ll));
    const __m128i y4 = finish(x4, logcore::scaledLog(z4, r4.e, kk, ll));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i), _mm_packs_epi32(y0, y4));
  };

  const uintptr_t address = reinterpret_cast<uintptr_t>(pSrc);
  if (len < kPairedFromLength || address % 4 != 0) {
    singlesFrom(0, len);
  } else {
    const int head = static_cast<int>((16 - address % 16) % 16 / 4);
    singlesFrom(0, head);
    int i = head;
    for (; len - i >= 8; i += 8) paired(i);
    singlesFrom(i, len);
  }

  if (_mm_movemask_epi8(nonPositive) == 0) return 0;
  for (int i = 0; i < len; ++i) {
    const int32_t x = load<int32_t>(pSrc + i);
    if (x <= 0) return x == 0 ? kFlagZero : kFlagNegative;
  }
  return 0;
}
