// sqrt_16sc.cpp: principal square roots of complex 16-bit elements (compiled once per level).
//
// With z = re + i im and modulus |z|, the root is sqrt((|z| + re) / 2) + i sqrt((|z| - re) / 2), the imaginary
// part taking the sign of im; its real part is never negative.
#include <emmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "common/saturate.h"
#include "sqrt/element_types.h"
#include "sqrt/rounded_root.h"

namespace ZVKS_NS {
namespace {

constexpr int64_t kLargestSum = INT32_MAX;  // re = im = -32768 gives 2^31, taken as 2^31 - 1
constexpr double kLowest32 = -2147483648.0;
constexpr double kHighest32 = 2147483647.0;

// 0.5 * 4^-s, made on its exponent field: a normal double for s from -512 to 510.
double halfQuarterPower(int scaleFactor) {
  return std::bit_cast<double>(static_cast<uint64_t>(0x3fe - 2 * scaleFactor) << 52);
}

// re^2 + im^2, exact (2^31 for re = im = -32768).
double squaredModulus(Zvks16sc z) {
  const int64_t n = int64_t{z.re} * z.re + int64_t{z.im} * z.im;
  return static_cast<double>(n);
}

// Rounded to nearest (the processor's mode) within the 32-bit range; clamping first keeps every scale factor
// inside the conversion.
int32_t nearest32(double v) {
  const double clamped = v < kLowest32 ? kLowest32 : (v > kHighest32 ? kHighest32 : v);
  return _mm_cvtsd_si32(_mm_set_sd(clamped));
}

Zvks16sc packed(int32_t re, int32_t im) { return {saturate<int16_t>(re), saturate<int16_t>(im)}; }

// Both parts as roots of the half-sums: sqrt((m + re) * f) and sqrt((m - re) * f), each sum rounded once.
Zvks16sc halfSumRoot(Zvks16sc z, double f) {
  const double m = std::sqrt(squaredModulus(z));
  const int32_t re = nearest32(std::sqrt((m + z.re) * f));
  const int32_t im = nearest32(std::sqrt((m - z.re) * f));
  return packed(re, z.im < 0 ? -im : im);
}

// One part as the root t = sqrt((m + |re|) * f), the other as the quotient (|im| * f) / t.
Zvks16sc quotientRoot(Zvks16sc z, double f) {
  const double m = std::sqrt(squaredModulus(z));
  const double t = std::sqrt((m + std::fabs(static_cast<double>(z.re))) * f);
  const double q = (std::fabs(static_cast<double>(z.im)) * f) / (t == 0.0 ? f : t);
  const double re = z.re >= 0 ? t : q;
  double im = z.re >= 0 ? q : t;
  if (z.im < 0) im = -im;
  return packed(nearest32(re > kHighest32 ? kHighest32 : re), nearest32(im));
}

void halfSumRoots(const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor) {
  const double f = halfQuarterPower(scaleFactor);
  for (int i = 0; i < len; ++i) store<Zvks16sc>(pDst + i, halfSumRoot(load<Zvks16sc>(pSrc + i), f));
}

void quotientRoots(const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor) {
  const double f = halfQuarterPower(scaleFactor);
  for (int i = 0; i < len; ++i) store<Zvks16sc>(pDst + i, quotientRoot(load<Zvks16sc>(pSrc + i), f));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// The modulus M is sqrt(re^2 + im^2) rounded; the half-sums P = ceil((re + M) / 2) and Q = ceil((M - re) / 2)
// lie within three quarters of the exact ones, which no root of theirs turns into another rounded integer; the
// parts are the rounded roots of P and Q.
extern "C" void ZVKS_VARIANT(ownzvksSqrt_16sc)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len) {
  for (int i = 0; i < len; ++i) {
    const Zvks16sc z = load<Zvks16sc>(pSrc + i);
    int64_t n = int64_t{z.re} * z.re + int64_t{z.im} * z.im;
    if (n > kLargestSum) n = kLargestSum;
    const int64_t modulus = static_cast<int64_t>(WideRoundedRoot::of(static_cast<uint64_t>(n), 0));
    const int64_t p = (z.re + modulus + 1) >> 1;
    const int64_t q = (modulus - z.re + 1) >> 1;
    const auto re = static_cast<int32_t>(WideRoundedRoot::of(static_cast<uint64_t>(p), 0));
    const auto im = static_cast<int32_t>(WideRoundedRoot::of(static_cast<uint64_t>(q), 0));
    store<Zvks16sc>(pDst + i, packed(re, z.im < 0 ? -im : im));
  }
}

extern "C" void ZVKS_VARIANT(ownzvksSqrt_16sc_Sfs_HalfSum)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len,
                                                           int scaleFactor) {
  halfSumRoots(pSrc, pDst, len, scaleFactor);
}
extern "C" void ZVKS_VARIANT(ownzvksSqrt_16sc_Sfs)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor) {
  halfSumRoots(pSrc, pDst, len, scaleFactor);
}
extern "C" void ZVKS_VARIANT(ownzvksSqrt_16sc_Sfs_Quotient)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len,
                                                            int scaleFactor) {
  quotientRoots(pSrc, pDst, len, scaleFactor);
}
extern "C" void ZVKS_VARIANT(ownzvksSqrt_16sc_Sfs_Div)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor) {
  quotientRoots(pSrc, pDst, len, scaleFactor);
}
