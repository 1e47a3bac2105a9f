// integer_dot_products.cpp: dot products of 32-bit vectors summed in double precision, and exact ones of complex
// 16-bit vectors.
//
// The 32-bit products can exceed 2^53 and round, so each addition goes into the lane that defines the result.
// The 16-bit products are summed exactly in 64 bits: one complex element contributes up to 2^31 to a part (a
// pair of products of -32768), one more than a 32-bit integer holds.
#include <cstdint>

#include "common/memory.h"
#include "common/mxcsr.h"
#include "stats/dot_product_kernels.h"
#include "stats/lanes.h"
#include "stats/reduction.h"
#include "stats/rounding.h"

namespace ZVKS_NS {
namespace {

inline double product(int32_t a, int32_t b) { return static_cast<double>(a) * static_cast<double>(b); }

// (a * re, a * im) of a real and a complex element.
inline DoublePair realByComplex(int32_t a, Zvks32sc b) { return DoublePair{{product(a, b.re), product(a, b.im)}}; }

// u = (ar * br, ar * bi) and w = (ai * br, ai * bi) of two complex elements.
struct ComplexProducts {
  DoublePair u, w;
};
inline ComplexProducts complexProducts(Zvks32sc a, Zvks32sc b) {
  return {DoublePair{{product(a.re, b.re), product(a.re, b.im)}},
          DoublePair{{product(a.im, b.re), product(a.im, b.im)}}};
}

inline Zvks32sc scaledPair(double re, double im, double factor) {
  return Zvks32sc{scaledSaturated32(re, factor), scaledSaturated32(im, factor)};
}

struct DotRealByComplex16s {
  static constexpr int width = 1;
  int64_t re = 0, im = 0;
  void element(int16_t a, Zvks16sc b) {
    re += int64_t{a} * b.re;
    im += int64_t{a} * b.im;
  }
};

struct DotComplex16s {
  static constexpr int width = 1;
  int64_t re = 0, im = 0;
  void element(Zvks16sc a, Zvks16sc b) {
    re += int64_t{a.re} * b.re - int64_t{a.im} * b.im;
    im += int64_t{a.re} * b.im + int64_t{a.im} * b.re;
  }
};

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32s_Sfs)(const int32_t* pSrc1, const int32_t* pSrc2, int64_t count,
                                                     int32_t* pDp, const double* pFactor) {
  const MxcsrRoundingGuard nearest(kMxcsrRoundNearest);
  const auto p = [&](int64_t i) { return product(load<int32_t>(pSrc1 + i), load<int32_t>(pSrc2 + i)); };
  Lanes<double, 4> lane;
  Walk walk(count);
  // Six products per round, while two rounds remain: the body leaves 6 to 11 elements to the tail.
  walk.repeat(
      6,
      [&](int64_t i) {
        for (int k = 0; k < 6; ++k) lane[k % 4] += p(i + k);
      },
      6);
  walk.repeat(1, [&](int64_t i) { lane[0] += p(i); });
  const double sum = (lane[0] + lane[2]) + (lane[1] + lane[3]);
  store<int32_t>(pDp, scaledSaturated32(sum, load<double>(pFactor)));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32s32sc_Sfs)(const int32_t* pSrc1, const Zvks32sc* pSrc2, int64_t count,
                                                         Zvks32sc* pDp, const double* pFactor) {
  const MxcsrRoundingGuard nearest(kMxcsrRoundNearest);
  const auto e = [&](int64_t i) { return realByComplex(load<int32_t>(pSrc1 + i), load<Zvks32sc>(pSrc2 + i)); };
  DoublePair a, b;
  Walk walk(count);
  walk.repeat(
      4,
      [&](int64_t i) {
        a += e(i);
        b += e(i + 1);
        a += e(i + 2);
        b += e(i + 3);
      },
      4);
  walk.repeat(1, [&](int64_t i) { a += e(i); });
  store<Zvks32sc>(pDp, scaledPair(a[0] + b[0], a[1] + b[1], load<double>(pFactor)));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32sc_Sfs)(const Zvks32sc* pSrc1, const Zvks32sc* pSrc2, int64_t count,
                                                      Zvks32sc* pDp, const double* pFactor) {
  const MxcsrRoundingGuard nearest(kMxcsrRoundNearest);
  DoublePair a, b;
  const auto add = [&](int64_t i) {
    const ComplexProducts x = complexProducts(load<Zvks32sc>(pSrc1 + i), load<Zvks32sc>(pSrc2 + i));
    a += x.u;
    b += x.w;
  };
  // Every element adds u into A and w into B in turn, in the body as in the tail.
  Walk walk(count);
  walk.repeat(1, add);
  store<Zvks32sc>(pDp, scaledPair(a[0] - b[1], a[1] + b[0], load<double>(pFactor)));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_16s16sc64sc)(const int16_t* pSrc1, const Zvks16sc* pSrc2, int64_t count,
                                                         Zvks64sc* pDp) {
  DotRealByComplex16s acc;
  reducePairs(pSrc1, pSrc2, count, acc);
  store<Zvks64sc>(pDp, Zvks64sc{acc.re, acc.im});
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_16sc64sc)(const Zvks16sc* pSrc1, const Zvks16sc* pSrc2, int64_t count,
                                                      Zvks64sc* pDp) {
  DotComplex16s acc;
  reducePairs(pSrc1, pSrc2, count, acc);
  store<Zvks64sc>(pDp, Zvks64sc{acc.re, acc.im});
}
