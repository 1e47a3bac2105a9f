// sqrt_float.cpp: square roots of single- and double-precision vectors (compiled once per level).
//
// Blocks of ordinary values take the reciprocal-square-root estimate and Newton steps; the head and tail elements,
// and every block that holds a zero, a negative value, a subnormal, an infinity or a NaN, take the exact root.
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "common/mxcsr_frame.h"
#include "sqrt/element_types.h"

namespace ZVKS_NS {
namespace {

constexpr int kSingleBlock = 16;
constexpr int kDoubleBlock = 4;
constexpr uint32_t kExceptionMasks = 0x1f80;
constexpr uint32_t kRaisedFlags = 0x001f;  // invalid, denormal, divide by zero, overflow, underflow
constexpr uint32_t kPrecisionFlag = 0x0020;
constexpr uint32_t kCallerBits = 0xffc5;     // controls, invalid and divide-by-zero flags
constexpr uint32_t kReportedFlags = 0x003a;  // denormal, overflow, underflow, precision
constexpr double kSmallestNormal = 0x1p-1022;
constexpr uint64_t kSignificandAndLowExponent = 0x001fffffffffffff;
constexpr uint64_t kHalfBits = 0x3fe0000000000000;

unsigned addressBits(const void* p, unsigned mask) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)) & mask;
}

float rsqrtEstimate(float v) { return _mm_cvtss_f32(_mm_rsqrt_ps(_mm_set1_ps(v))); }

// y = rsqrt(x), t = x * y, r = (y * t - 3) * (t * -0.5): one Newton step towards sqrt(x). The factor t * -0.5 is
// infinite or NaN exactly when x is 0, negative, infinite, NaN or subnormal.
struct SingleStep {
  float root, factor;
};
SingleStep singleStep(float x) {
  const float y = rsqrtEstimate(x);
  const float t = x * y;
  const float factor = t * -0.5f;
  return {(y * t - 3.0f) * factor, factor};
}
bool special(float factor) { return ((std::bit_cast<uint32_t>(factor) >> 23) & 0xff) == 0xff; }

// x = m * 4^k with m in [0.5, 2); three Newton steps (single, double, double) from the estimate of m; the root
// is s * 2^k, made on the exponent field.
double doubleFastRoot(double x) {
  const uint64_t bits = std::bit_cast<uint64_t>(x);
  const double m = std::bit_cast<double>((bits & kSignificandAndLowExponent) | kHalfBits);
  const int64_t k = (static_cast<int64_t>(bits >> 52) - static_cast<int64_t>(std::bit_cast<uint64_t>(m) >> 52)) / 2;
  const float f = static_cast<float>(m);
  const float r = rsqrtEstimate(f);
  const float r1 = ((r * r) * f - 3.0f) * (r * -0.5f);
  const double w = r1;
  const double r2 = ((w * w) * m - 3.0) * (w * -0.5);
  const double s0 = m * r2;
  const double s = (r2 * s0 - 3.0) * (s0 * -0.5);
  return std::bit_cast<double>(std::bit_cast<uint64_t>(s) + (static_cast<uint64_t>(k) << 52));
}
bool doubleFastServes(double x) { return x > kSmallestNormal && std::isfinite(x); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" int ZVKS_VARIANT(ownzvksSqrt_32f)(const float* pSrc, float* pDst, int len) {
  const uint32_t entry = _mm_getcsr();
  if ((entry & kExceptionMasks) != kExceptionMasks) _mm_setcsr((entry | kExceptionMasks) & ~kRaisedFlags);
  int negative = 0;
  auto exact = [&](int i) {
    const float x = load<float>(pSrc + i);
    negative |= x < 0.0f;
    store<float>(pDst + i, std::sqrt(x));
  };
  auto block = [&](int i) {
    float out[kSingleBlock];
    bool anySpecial = false;
    for (int k = 0; k < kSingleBlock; ++k) {
      const SingleStep step = singleStep(load<float>(pSrc + i + k));
      anySpecial |= special(step.factor);
      out[k] = step.root;
    }
    if (anySpecial) {
      for (int k = 0; k < kSingleBlock; ++k) exact(i + k);
      return;
    }
    for (int k = 0; k < kSingleBlock; ++k) store<float>(pDst + i + k, out[k]);
  };
  int i = 0;
  for (; i < len && addressBits(pDst + i, 12) != 0; ++i) exact(i);
  for (; len - i >= kSingleBlock; i += kSingleBlock) block(i);
  for (; i < len; ++i) exact(i);

  // The caller's controls, invalid and divide-by-zero flags as they were; the other flags show this call.
  const uint32_t exit = _mm_getcsr();
  if (((exit ^ entry) & ~kPrecisionFlag) != 0) _mm_setcsr((entry & kCallerBits) | (exit & kReportedFlags));
  return negative;
}

extern "C" int ZVKS_VARIANT(ownzvksSqrt_64f)(const double* pSrc, double* pDst, int len) {
  const uint32_t entry = _mm_getcsr();
  int negative = 0;
  auto exact = [&](int i) {
    const double x = load<double>(pSrc + i);
    negative |= x < 0.0;
    store<double>(pDst + i, std::sqrt(x));
  };
  auto block = [&](int i) {
    bool fast = true;
    for (int k = 0; k < kDoubleBlock; ++k) fast &= doubleFastServes(load<double>(pSrc + i + k));
    for (int k = 0; k < kDoubleBlock; ++k) {
      if (fast)
        store<double>(pDst + i + k, doubleFastRoot(load<double>(pSrc + i + k)));
      else
        exact(i + k);
    }
  };
  int i = 0;
  if (addressBits(pDst, 8) != 0) exact(i++);
  for (; len - i >= kDoubleBlock; i += kDoubleBlock) block(i);
  for (; i < len; ++i) exact(i);

  // A negative element raised the invalid flag: it alone goes back to its value on entry.
  const uint32_t exit = _mm_getcsr();
  if (((exit ^ entry) & kMxcsrInvalidFlag) != 0) _mm_setcsr((exit & ~kMxcsrInvalidFlag) | (entry & kMxcsrInvalidFlag));
  return negative;
}
