// div_8u.cpp: unsigned 8-bit divisions in single precision (compiled once per level).
#include <emmintrin.h>

#include <cstdint>

#include "common/memory.h"
#include "divide/element_types.h"
#include "divide/estimates.h"
#include "divide/head_block_tail.h"
#include "divide/quotient_rules.h"

namespace ZVKS_NS {
namespace {

constexpr int kBlock = 8;
constexpr uint8_t kHighest8 = 255;
// From scale 9 every quotient of a nonzero divisor lies below one half (255 / 512 at most).
constexpr int kZeroFromScale = 9;
// A dividend shifted left by 23 keeps every quotient of a nonzero dividend above 255, and 255 * 2^23 below 2^31:
// more negative scale factors give the same results through this shift.
constexpr int kMaxDividendShift = 23;
// A zero divisor's substitute 2^(shift - 15) makes its quotient n * 2^15: 255 for any nonzero dividend.
constexpr int kZeroSubstituteExponent = -15;

uint8_t clamp8(int32_t v) { return v < 0 ? 0 : (v > kHighest8 ? kHighest8 : static_cast<uint8_t>(v)); }

// p rounded to nearest (ties to even) and saturated to 0..255; the clamp comes first, so no value leaves the
// conversion's range.
uint8_t nearest8(float p) {
  const float clamped = p < 0.0f ? 0.0f : (p > 255.0f ? 255.0f : p);
  return static_cast<uint8_t>(_mm_cvtss_si32(_mm_set_ss(clamped)));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// s >= 0 scales the divisor (d << s), s < 0 the dividend (n << -s). Single elements divide once, correctly
// rounded; blocks of eight from the destination's 8-byte boundary refine the reciprocal estimate, q2 = q1 +
// (e * e) * q1, so a quotient that is exactly a half can round either way there.
extern "C" int ZVKS_VARIANT(ownzvksDiv_8u)(const uint8_t* pSrc1, const uint8_t* pSrc2, uint8_t* pDst, int len,
                                           int scaleFactor) {
  const bool divisorScaled = scaleFactor >= 0;
  const bool allZero = scaleFactor >= kZeroFromScale;
  const int divisorShift = divisorScaled ? (allZero ? 0 : scaleFactor) : 0;
  const int dividendShift = divisorScaled ? 0 : (scaleFactor < -kMaxDividendShift ? kMaxDividendShift : -scaleFactor);
  bool zeroSeen = false;

  auto zeroDivisor = [&](uint8_t n) {
    zeroSeen = true;
    return n == 0 ? uint8_t{0} : kHighest8;
  };
  auto single = [&](int i) {
    const uint8_t d = pSrc1[i];
    const uint8_t n = pSrc2[i];
    uint8_t q;
    if (d == 0) {
      q = zeroDivisor(n);
    } else if (allZero) {
      q = 0;
    } else {
      const float num = static_cast<float>(int32_t{n} << dividendShift);
      const float den = static_cast<float>(int32_t{d} << divisorShift);
      const int32_t rounded = _mm_cvtss_si32(_mm_set_ss(num / den));
      q = divisorScaled ? static_cast<uint8_t>(rounded) : clamp8(rounded);
    }
    pDst[i] = q;
  };
  const __m128 zeroSubstitute = _mm_set1_ps(powerOfTwoF(dividendShift + kZeroSubstituteExponent));
  auto block = [&](int i) {
    alignas(16) float den[kBlock], num[kBlock], q[kBlock];
    bool zero[kBlock];
    for (int k = 0; k < kBlock; ++k) {
      const uint8_t d = pSrc1[i + k];
      zero[k] = d == 0;
      zeroSeen |= zero[k];
      den[k] = static_cast<float>(int32_t{d} << divisorShift);
      num[k] = static_cast<float>(int32_t{pSrc2[i + k]} << dividendShift);
    }
    for (int half = 0; half < kBlock; half += 4) {
      const __m128 dd = _mm_load_ps(den + half);
      const __m128 substituted = _mm_or_ps(_mm_and_ps(_mm_cmpeq_ps(dd, _mm_setzero_ps()), zeroSubstitute),
                                           _mm_andnot_ps(_mm_cmpeq_ps(dd, _mm_setzero_ps()), dd));
      _mm_store_ps(q + half,
                   estimate::refinedQuotient(_mm_load_ps(num + half), substituted, estimate::reciprocal(substituted)));
    }
    for (int k = 0; k < kBlock; ++k) pDst[i + k] = allZero && !zero[k] ? uint8_t{0} : nearest8(q[k]);
  };
  const int head = static_cast<int>((kBlock - (reinterpret_cast<uintptr_t>(pDst) & (kBlock - 1))) & (kBlock - 1));
  headBlockTail<kBlock>(len, head < len ? head : len, single, block);
  return zeroSeen ? 1 : 0;
}

// f = 2^-s / c once, then x * f per element. Scale factors are brought into -23..9 first, where 2^-s is a normal
// number: beyond them every result is already 255 (nonzero x) or 0.
extern "C" void ZVKS_VARIANT(ownzvksDivC_8u)(const uint8_t* pSrc, uint8_t val, uint8_t* pDst, int len,
                                             int scaleFactor) {
  const int s = scaleFactor < -kMaxDividendShift ? -kMaxDividendShift
                                                 : (scaleFactor > kZeroFromScale ? kZeroFromScale : scaleFactor);
  const float f = powerOfTwoF(-s) / static_cast<float>(val);
  for (int i = 0; i < len; ++i) pDst[i] = nearest8(static_cast<float>(pSrc[i]) * f);
}
