// div_complex_mixed.cpp: complex 16-bit divisions and 32-bit by 16-bit division, in double precision (compiled
// once per level).
#include <emmintrin.h>

#include <cstdint>

#include "common/memory.h"
#include "common/saturate.h"
#include "divide/element_types.h"
#include "divide/quotient_rules.h"

namespace ZVKS_NS {
namespace {

constexpr double kLowest16 = -32768.0;
constexpr double kHighest16 = 32767.0;

// v rounded to nearest (the processor's mode, ties to even) and saturated to 16 bits. Clamping first keeps every
// value inside the conversion's range, so very negative scale factors saturate instead of wrapping.
int16_t nearest16(double v) {
  const double clamped = v < kLowest16 ? kLowest16 : (v > kHighest16 ? kHighest16 : v);
  return static_cast<int16_t>(_mm_cvtsd_si32(_mm_set_sd(clamped)));
}

// Byte-address bits of a pointer.
unsigned addressBits(const void* p, unsigned mask) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)) & mask;
}

// One element of the base design: q = (a / b) * 2^-s, one division and an exact scaling.
int16_t singleQuotient(int32_t a, int16_t b, double scale) {
  return nearest16(static_cast<double>(a) / static_cast<double>(b) * scale);
}

// Base design: groups of four from the destination's 8-byte boundary; elements e and e + 2 share R = 2^-s / U
// with U the product of their divisors, and each quotient is (partner * R) * dividend.
[[maybe_unused]] int baseMixedQuotients(const int16_t* pSrc1, const int32_t* pSrc2, int16_t* pDst, int len,
                                        double scale) {
  int result = 0;
  auto single = [&](int i) {
    const int16_t b = load<int16_t>(pSrc1 + i);
    const int32_t a = load<int32_t>(pSrc2 + i);
    if (b == 0) result = INT16_MAX;
    store<int16_t>(pDst + i, b == 0 ? zeroDivisorResult<int16_t>(saturate<int16_t>(a)) : singleQuotient(a, b, scale));
  };
  auto group = [&](int i) {
    double b[4], a[4], q[4];
    bool zero[4];
    for (int k = 0; k < 4; ++k) {
      const int16_t d = load<int16_t>(pSrc1 + i + k);
      zero[k] = d == 0;
      b[k] = zero[k] ? 1.0 : d;
      a[k] = load<int32_t>(pSrc2 + i + k);
    }
    const double r0 = scale / (b[0] * b[2]);
    const double r1 = scale / (b[1] * b[3]);
    q[0] = (b[2] * r0) * a[0];
    q[1] = (b[3] * r1) * a[1];
    q[2] = (b[0] * r0) * a[2];
    q[3] = (b[1] * r1) * a[3];
    for (int k = 0; k < 4; ++k) {
      if (zero[k]) {
        result |= 0xf << (4 * k);  // the lane's bytes in the group's mask
        if (a[k] != 0) q[k] = a[k] > 0 ? kHighest16 : kLowest16;
      }
      store<int16_t>(pDst + i + k, nearest16(q[k]));
    }
  };
  int i = 0;
  for (; i < len && addressBits(pDst + i, 6) != 0; ++i) single(i);
  for (; len - i >= 4; i += 4) group(i);
  for (; i < len; ++i) single(i);
  return result;
}

// n8 design: at most one single element to the destination's 4-byte boundary, then groups of eight whose pairs
// (0, 2), (1, 3), (4, 6), (5, 7) share one division; a group holding a zero divisor (at scale 0 also a divisor of
// -1, which single elements negate) goes element by element.
[[maybe_unused]] int n8MixedQuotients(const int16_t* pSrc1, const int32_t* pSrc2, int16_t* pDst, int len,
                                      int scaleFactor, double scale) {
  int result = 0;
  auto single = [&](int i) {
    const int16_t b = load<int16_t>(pSrc1 + i);
    const int32_t a = load<int32_t>(pSrc2 + i);
    int16_t q;
    if (b == 0) {
      result = 1;
      q = zeroDivisorResult<int16_t>(saturate<int16_t>(a));
    } else if (scaleFactor == 0 && b == -1) {
      q = saturate<int16_t>(-int64_t{a});
    } else {
      q = singleQuotient(a, b, scale);
    }
    store<int16_t>(pDst + i, q);
  };
  auto group = [&](int i) {
    double b[8], a[8];
    for (int k = 0; k < 8; ++k) {
      const int16_t d = load<int16_t>(pSrc1 + i + k);
      if (d == 0 || (scaleFactor == 0 && d == -1)) {
        for (int j = 0; j < 8; ++j) single(i + j);
        return;
      }
      b[k] = d;
      a[k] = load<int32_t>(pSrc2 + i + k);
    }
    for (const int first : {0, 1, 4, 5}) {
      const int second = first + 2;
      const double r = scale / (b[first] * b[second]);
      store<int16_t>(pDst + i + first, nearest16(a[first] * (b[second] * r)));
      store<int16_t>(pDst + i + second, nearest16(a[second] * (b[first] * r)));
    }
  };
  int i = 0;
  if (addressBits(pDst, 2) != 0) single(i++);
  for (; len - i >= 8; i += 8) group(i);
  for (; i < len; ++i) single(i);
  return result;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// With c = (cr, ci): re = xr * cr + xi * ci and im = xi * cr - xr * ci are exact integers, each times
// R = 2^-s / (cr^2 + ci^2). The arrangements of the constant (-32768, -32768) and of ci = -32768 give the same
// values as the general formula with unbounded integers.
extern "C" void ZVKS_VARIANT(ownzvksDivC_16sc)(const Zvks16sc* pSrc, Zvks16sc val, Zvks16sc* pDst, int len,
                                               int scaleFactor) {
  const double scale = powerOfTwoD(-scaleFactor);
  const int64_t cr = val.re, ci = val.im;
  const bool bothLowest = cr == INT16_MIN && ci == INT16_MIN;
  const bool imagLowest = !bothLowest && ci == INT16_MIN;
  const double r = bothLowest ? scale / -65536.0 : scale / static_cast<double>(cr * cr + ci * ci);
  for (int i = 0; i < len; ++i) {
    const Zvks16sc x = load<Zvks16sc>(pSrc + i);
    const int64_t xr = x.re, xi = x.im;
    double re, im;
    if (bothLowest) {
      re = static_cast<double>(xr + xi) * r;
      im = static_cast<double>(xi - xr) * r;
    } else if (imagLowest) {
      re = static_cast<double>(xr * cr + xi * ci) * r;
      im = static_cast<double>(xr * ci - xi * cr) * -r;
    } else {
      re = static_cast<double>(xr * cr + xi * ci) * r;
      im = static_cast<double>(xi * cr - xr * ci) * r;
    }
    store<Zvks16sc>(pDst + i, Zvks16sc{nearest16(re), nearest16(im)});
  }
}

// Per element: d = br^2 + bi^2, nr = ar * br + ai * bi and ni = br * ai - ar * bi exactly (2^31 included), then
// f = 2^-s / d, re = nr * f and im = ni * f in double precision.
extern "C" int ZVKS_VARIANT(ownzvksDiv_16sc)(const Zvks16sc* pSrc1, const Zvks16sc* pSrc2, Zvks16sc* pDst, int len,
                                             int scaleFactor) {
  const double scale = powerOfTwoD(-scaleFactor);
  int result = 0;
  for (int i = 0; i < len; ++i) {
    const Zvks16sc b = load<Zvks16sc>(pSrc1 + i);
    const Zvks16sc a = load<Zvks16sc>(pSrc2 + i);
    if (b.re == 0 && b.im == 0) {
      result = 1;
      store<Zvks16sc>(pDst + i, Zvks16sc{0, 0});
      continue;
    }
    const int64_t br = b.re, bi = b.im, ar = a.re, ai = a.im;
    const double f = scale / static_cast<double>(br * br + bi * bi);
    const double re = static_cast<double>(ar * br + ai * bi) * f;
    const double im = static_cast<double>(br * ai - ar * bi) * f;
    store<Zvks16sc>(pDst + i, Zvks16sc{nearest16(re), nearest16(im)});
  }
  return result;
}

extern "C" int ZVKS_VARIANT(ownzvksDiv_32s16s)(const int16_t* pSrc1, const int32_t* pSrc2, int16_t* pDst, int len,
                                               int scaleFactor) {
  const double scale = powerOfTwoD(-scaleFactor);
  if constexpr (kLevel == zvks::Level::n8)
    return n8MixedQuotients(pSrc1, pSrc2, pDst, len, scaleFactor, scale);
  else
    return baseMixedQuotients(pSrc1, pSrc2, pDst, len, scale);
}
