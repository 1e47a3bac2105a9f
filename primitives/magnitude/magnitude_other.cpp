// magnitude_other.cpp: magnitudes of floating-point and 32-bit complex data (compiled once per level).
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "common/mxcsr.h"
#include "divide/quotient_rules.h"
#include "magnitude/element_types.h"

namespace ZVKS_NS {
namespace {

// Computes sqrt(re * re + im * im) element by element, for complex input held interleaved or as
// separate parts. Float results come from a reciprocal-square-root estimate with one Newton step,
// with a fallback for sums the estimate cannot take; double and 32-bit integer input goes through
// std::sqrt in double precision. The kernels keep no state between calls, and a len of zero or
// less stores nothing.
constexpr int kGroup = 8;
constexpr float kSmallestNormal = 0x1p-126f;
constexpr double kHighest32 = 2147483647.0;
// 2^-s is a normal double for s from -1022 to 1022; beyond, every root already rounds to 0 or saturates.
constexpr int kScaleLimit = 1022;

// y = rsqrt(s), t = s * y, u = y * t, v = 3 - u, result (t * v) / 2; the halving is exact.
float refinedRoot(float s) {
  // The step repairs a slightly wrong estimate: for s = 4 and y = 0.4999, t = 1.9996, v = 2.0004
  // and the result is about 1.9999999.
  const float y = _mm_cvtss_f32(_mm_rsqrt_ps(_mm_set1_ps(s)));
  const float t = s * y;
  const float u = y * t;
  const float v = 3.0f - u;
  return (t * v) * 0.5f;
}

// At zero the estimate is infinite and at infinity it is zero, so s * y would be NaN; subnormals
// are estimated as if zero. A NaN fails the comparison too.
bool estimateServes(float s) { return s >= kSmallestNormal && std::isfinite(s); }
float root(float s) { return estimateServes(s) ? refinedRoot(s) : std::sqrt(s); }
float sumOfSquares(float re, float im) { return re * re + im * im; }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksMagn_32fc32f)(const Zvks32fc* pSrc, float* pDst, int len) {
  auto sum = [&](int i) {
    const Zvks32fc z = load<Zvks32fc>(pSrc + i);
    return sumOfSquares(z.re, z.im);
  };
  int i = 0;
  // Testing for >= 4 rather than nonzero ends the loop even when pDst is not a multiple of 4.
  for (; i < len && (reinterpret_cast<uintptr_t>(pDst + i) & 15) >= 4; ++i) store<float>(pDst + i, root(sum(i)));
  while (i < len) {
    const int count = len - i < kGroup ? len - i : kGroup;
    float s[kGroup];
    // One unsuitable sum sends its whole group to std::sqrt, so an element's last bits can depend
    // on its neighbours and on where groups start.
    bool exact = false;
    for (int k = 0; k < count; ++k) {
      s[k] = sum(i + k);
      exact |= !estimateServes(s[k]);
    }
    for (int k = 0; k < count; ++k) store<float>(pDst + i + k, exact ? std::sqrt(s[k]) : refinedRoot(s[k]));
    i += count;
  }
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_32f)(const float* pSrcRe, const float* pSrcIm, float* pDst, int len) {
  for (int i = 0; i < len; ++i)
    store<float>(pDst + i, root(sumOfSquares(load<float>(pSrcRe + i), load<float>(pSrcIm + i))));
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_64fc64f)(const Zvks64fc* pSrc, double* pDst, int len) {
  for (int i = 0; i < len; ++i) {
    const Zvks64fc z = load<Zvks64fc>(pSrc + i);
    store<double>(pDst + i, std::sqrt(z.re * z.re + z.im * z.im));
  }
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_64f)(const double* pSrcRe, const double* pSrcIm, double* pDst, int len) {
  for (int i = 0; i < len; ++i) {
    const double re = load<double>(pSrcRe + i), im = load<double>(pSrcIm + i);
    store<double>(pDst + i, std::sqrt(re * re + im * im));
  }
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_16sc32f)(const Zvks16sc* pSrc, float* pDst, int len) {
  for (int i = 0; i < len; ++i) {
    const Zvks16sc z = load<Zvks16sc>(pSrc + i);
    const int64_t s = int64_t{z.re} * z.re + int64_t{z.im} * z.im;  // up to 2^31, exact
    // A nonzero sum is at least 1, so zero is the only case to keep from the estimate.
    store<float>(pDst + i, s == 0 ? 0.0f : refinedRoot(static_cast<float>(s)));
  }
}

extern "C" void ZVKS_VARIANT(ownzvksMagn_32sc32s_Sfs)(const Zvks32sc* pSrc, int32_t* pDst, int len, int scaleFactor) {
  const MxcsrRoundingGuard nearest(kMxcsrRoundNearest);
  // Limiting before the negation also keeps -s from overflowing at INT_MIN.
  const int s = scaleFactor < -kScaleLimit ? -kScaleLimit : (scaleFactor > kScaleLimit ? kScaleLimit : scaleFactor);
  const double scale = powerOfTwoD(-s);
  for (int i = 0; i < len; ++i) {
    const Zvks32sc z = load<Zvks32sc>(pSrc + i);
    const double re = z.re, im = z.im;
    const double r = std::sqrt(re * re + im * im) * scale;
    // The conversion follows the guard's rounding mode: 3 and 4 at scale factor 1 give 2.5, stored
    // as 2. Unclamped, a larger root would convert to INT32_MIN.
    store<int32_t>(pDst + i, _mm_cvtsd_si32(_mm_set_sd(r > kHighest32 ? kHighest32 : r)));
  }
}
