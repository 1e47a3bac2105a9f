// half_precision.cpp: conversions to and from IEEE half precision.
//
// Nothing in the system uses half precision; each kernel is the plainest loop over its element rule.
#include <emmintrin.h>

#include <cmath>

#include "common/memory.h"
#include "convert/conversion.h"
#include "convert/convert.h"

namespace ZVKS_NS {
namespace {

constexpr uint32_t kHalfMagnitude = 0x7FFF;
constexpr uint32_t kHalfExponent = 0x7C00;
constexpr uint32_t kHalfFraction = 0x03FF;
constexpr uint32_t kHalfSign = 0x8000;
constexpr int kFractionGap = 13;              // fraction bits of single precision that half precision lacks
constexpr uint32_t kRoundingAddend = 0x0FFF;  // one below half a unit of the half's last place
constexpr uint32_t kRebias = 0x38000000;      // 112 << 23: exponent bias 15 to bias 127
constexpr uint32_t kRebiasUpper = 0x3800;     // the same in the upper 16 bits of a single
constexpr uint32_t kSingleExponent = 0x7F800000;
constexpr uint32_t kSingleQuiet = 0x00400000;
constexpr uint32_t kBeyondHalfRange = 0x47800000;    // 65536.0: rounds to the half's infinity
constexpr uint32_t kBelowHalfInfinity = 0x477FFFFF;  // the largest single below 65536.0
constexpr float kHalfBiasDown = 0x1p-112f;

// Exact: zeros keep their sign, subnormals become normal singles, a NaN becomes quiet with its sign and fraction.
inline float halfToSingle(Zvks16f h) {
  const uint32_t sign = (uint32_t{h} & kHalfSign) << 16;
  const uint32_t magnitude = h & kHalfMagnitude;
  const uint32_t fraction = magnitude & kHalfFraction;
  uint32_t bits;
  if ((magnitude & kHalfExponent) == kHalfExponent) {
    bits = kSingleExponent | (fraction << kFractionGap) | (fraction != 0 ? kSingleQuiet : 0);
  } else if (magnitude >= 0x0400) {
    bits = (magnitude << kFractionGap) + kRebias;
  } else if (magnitude == 0) {
    bits = 0;
  } else {
    // fraction * 2^-24, normalised by integer arithmetic so that no flush-to-zero setting can touch it.
    int exponent = 127 - 14;
    uint32_t significand = magnitude;
    while ((significand & 0x0400) == 0) {
      significand <<= 1;
      --exponent;
    }
    bits = (static_cast<uint32_t>(exponent) << 23) | ((significand & kHalfFraction) << kFractionGap);
  }
  return fromBits<float>(sign | bits);
}

// The magnitude clamped (a NaN passes), moved to the half's bias by one multiplication in the caller's rounding
// mode (a subnormal product already holds the half subnormal in its upper fraction bits), then rounded on the bits.
inline Zvks16f singleToHalf(float x, int roundMode) {
  const uint32_t b = bitsOf(x);
  const uint32_t sign = (b >> 16) & kHalfSign;
  const uint32_t a = b & 0x7FFFFFFF;
  uint32_t clamped = a;
  if (a <= kSingleExponent) {
    const bool finite = a < kSingleExponent;
    const uint32_t bound = (roundMode == 0 && finite) ? kBelowHalfInfinity : kBeyondHalfRange;
    if (clamped > bound) clamped = bound;
  }
  const uint32_t y = bitsOf(fromBits<float>(clamped) * kHalfBiasDown);
  uint32_t r;
  if (roundMode != 0) {
    r = ((y + kRoundingAddend + ((y >> kFractionGap) & 1)) >> kFractionGap) & 0x7FFFFFFF;
    if (r > kHalfMagnitude) r = kHalfMagnitude;
  } else {
    r = (y >> kFractionGap) & kHalfMagnitude;
  }
  return static_cast<Zvks16f>(r | sign);
}

// Every 16-bit integer is a normal half or zero: rounding on the bits of the exact single, then the bias.
inline Zvks16f integerToHalf(int16_t x, int roundMode) {
  const int32_t magnitude = x < 0 ? -int32_t{x} : int32_t{x};
  uint32_t b = bitsOf(static_cast<float>(magnitude));
  if (roundMode != 0) b += kRoundingAddend + ((b >> kFractionGap) & 1);
  uint32_t upper = b >> 16;
  upper = upper >= kRebiasUpper ? upper - kRebiasUpper : 0;
  b = (upper << 16) | (b & 0xFFFF);
  return static_cast<Zvks16f>(((b >> kFractionGap) & kHalfMagnitude) | (x < 0 ? kHalfSign : 0));
}

// Beyond these scales every finite half rounds as at the limit: above, every value is far below one half; below,
// every nonzero value is far beyond 16 bits. Within them value * 2^-scale is exact in double precision and below
// 2^56 in magnitude.
constexpr int kHalfScaleLimit = 40;

// value(h) * 2^-scale, exactly, rounded by the mode (0 truncates; otherwise the caller's rounding mode) and
// saturated; a NaN gives 0 and the infinities the bounds.
inline int16_t halfToInteger(Zvks16f h, int roundMode, int scale) {
  const uint32_t magnitude = h & kHalfMagnitude;
  if (magnitude > kHalfExponent) return 0;
  if (magnitude == kHalfExponent) return (h & kHalfSign) ? INT16_MIN : INT16_MAX;
  const int limited = scale > kHalfScaleLimit ? kHalfScaleLimit : (scale < -kHalfScaleLimit ? -kHalfScaleLimit : scale);
  const double v = std::ldexp(static_cast<double>(halfToSingle(h)), -limited);
  const __m128d d = _mm_set_sd(v);
  const int64_t rounded = roundMode == 0 ? _mm_cvttsd_si64(d) : _mm_cvtsd_si64(d);
  return saturate<int16_t>(rounded);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f16f)(const float* pSrc, Zvks16f* pDst, int len, int roundMode) {
  convertPlain(pSrc, pDst, len, [roundMode](float x) { return singleToHalf(x, roundMode); });
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_16s16f)(const int16_t* pSrc, Zvks16f* pDst, int len, int roundMode) {
  convertPlain(pSrc, pDst, len, [roundMode](int16_t x) { return integerToHalf(x, roundMode); });
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_16f16s_Sfs)(const Zvks16f* pSrc, int16_t* pDst, int len, int roundMode,
                                                        int scale) {
  convertPlain(pSrc, pDst, len, [roundMode, scale](Zvks16f h) { return halfToInteger(h, roundMode, scale); });
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_16f32f)(const Zvks16f* pSrc, float* pDst, int len) {
  convertPlain(pSrc, pDst, len, [](Zvks16f h) { return halfToSingle(h); });
}
