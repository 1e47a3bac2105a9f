// float_dot_products.cpp: dot products of single- and double-precision vectors, real and complex.
//
// Every addition rounds, so each product goes into the lane that the kernel's schedule names; the schedules
// depend on the length and, for some kernels, on the addresses of the sources. Real kernels that swap the roles
// of their sources to reach an alignment are not shown swapping: the products, and so the results, are the same.
// The complex single-precision kernel does swap, since there the roles choose the lanes of the cross products.
#include <cstdint>
#include <utility>

#include "common/memory.h"
#include "stats/dot_product_kernels.h"
#include "stats/lanes.h"
#include "stats/reduction.h"

namespace ZVKS_NS {
namespace {

inline bool alignedTo(const void* p, uintptr_t bytes) { return (reinterpret_cast<uintptr_t>(p) & (bytes - 1)) == 0; }

// (x * re, x * im) of a real and a complex element, and u = (ar * br, ar * bi), w = (ai * br, ai * bi) of two
// complex elements, in the precision of T.
template <typename T, typename C>
inline Lanes<T, 2> realByComplex(T x, C z) {
  return Lanes<T, 2>{{x * static_cast<T>(z.re), x * static_cast<T>(z.im)}};
}
template <typename T>
struct UW {
  Lanes<T, 2> u, w;
};
template <typename T, typename C>
inline UW<T> complexProducts(C a, C b) {
  const T ar = a.re, ai = a.im, br = b.re, bi = b.im;
  return {Lanes<T, 2>{{ar * br, ar * bi}}, Lanes<T, 2>{{ai * br, ai * bi}}};
}

// Two lanes of the complex sums, real = A.first - B.second, imaginary = A.second + B.first.
template <typename T, typename C>
inline void sumComplexProducts(const C* pSrc1, const C* pSrc2, int64_t count, Zvks64fc* pDp) {
  Lanes<T, 2> a, b;
  Walk walk(count);
  walk.repeat(1, [&](int64_t i) {
    const UW<T> x = complexProducts<T>(load<C>(pSrc1 + i), load<C>(pSrc2 + i));
    a += x.u;
    b += x.w;
  });
  store<Zvks64fc>(pDp, Zvks64fc{a[0] - b[1], a[1] + b[0]});
}

inline Float4 four(float a, float b, float c, float d) { return Float4{{a, b, c, d}}; }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksDotProd_64f)(const double* pSrc1, const double* pSrc2, int64_t count, double* pDp) {
  const auto p = [&](int64_t i) { return load<double>(pSrc1 + i) * load<double>(pSrc2 + i); };
  DoublePair a, b, c, d;
  const auto pair = [&](int64_t i) { return DoublePair{{p(i), p(i + 1)}}; };
  Walk walk(count);
  const auto bodyOfEight = [&] {
    walk.repeat(8, [&](int64_t i) {
      a += pair(i);
      b += pair(i + 2);
      c += pair(i + 4);
      d += pair(i + 6);
    });
    walk.repeat(2, [&](int64_t i) { a += pair(i); });
    walk.once(1, [&](int64_t i) { a[0] += p(i); });
  };
  if (alignedTo(pSrc1, 16) && alignedTo(pSrc2, 16)) {
    bodyOfEight();
  } else {
    // The second source leads the alignment unless only the first can reach it.
    const bool firstLeads = !alignedTo(pSrc2, 8) && alignedTo(pSrc1, 8);
    const double* leading = firstLeads ? pSrc1 : pSrc2;
    const double* other = firstLeads ? pSrc2 : pSrc1;
    walk.singles(elementsToAlignment(leading, 16), [&](int64_t i) { a[0] += p(i); });
    if (alignedTo(other + walk.at(), 16)) {
      bodyOfEight();
    } else {
      walk.repeat(6, [&](int64_t i) {
        a += pair(i);
        b += pair(i + 2);
        c += pair(i + 4);
      });
      walk.repeat(1, [&](int64_t i) { a[0] += p(i); });
    }
  }
  const DoublePair s = (a + b) + (c + d);
  store<double>(pDp, s[0] + s[1]);
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32f64f)(const float* pSrc1, const float* pSrc2, int64_t count,
                                                    double* pDp) {
  const auto p = [&](int64_t i) {
    return static_cast<double>(load<float>(pSrc1 + i)) * static_cast<double>(load<float>(pSrc2 + i));
  };
  const auto pair = [&](int64_t i) { return DoublePair{{p(i), p(i + 1)}}; };
  DoublePair a, b;
  Walk walk(count);
  walk.repeat(6, [&](int64_t i) {
    a += pair(i);
    b += pair(i + 2);
    a += pair(i + 4);
  });
  walk.repeat(1, [&](int64_t i) { b[0] += p(i); });
  store<double>(pDp, (a[0] + b[0]) + (a[1] + b[1]));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32f32fc64fc)(const float* pSrc1, const Zvks32fc* pSrc2, int64_t count,
                                                         Zvks64fc* pDp) {
  const auto e = [&](int64_t i) {
    return realByComplex(static_cast<double>(load<float>(pSrc1 + i)), load<Zvks32fc>(pSrc2 + i));
  };
  DoublePair a, b;
  Walk walk(count);
  if ((reinterpret_cast<uintptr_t>(pSrc1) & 7) == 4) walk.once(1, [&](int64_t i) { a += e(i); });
  walk.repeat(4, [&](int64_t i) {
    a += e(i);
    b += e(i + 1);
    a += e(i + 2);
    b += e(i + 3);
  });
  walk.repeat(1, [&](int64_t i) { b += e(i); });
  store<Zvks64fc>(pDp, Zvks64fc{a[0] + b[0], a[1] + b[1]});
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32fc64fc)(const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, int64_t count,
                                                      Zvks64fc* pDp) {
  sumComplexProducts<double>(pSrc1, pSrc2, count, pDp);
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_64f64fc)(const double* pSrc1, const Zvks64fc* pSrc2, int64_t count,
                                                     Zvks64fc* pDp) {
  const auto e = [&](int64_t i) { return realByComplex(load<double>(pSrc1 + i), load<Zvks64fc>(pSrc2 + i)); };
  DoublePair a, b, c, d;
  Walk walk(count);
  if (alignedTo(pSrc2, 16)) {
    walk.repeat(4, [&](int64_t i) {
      a += e(i);
      b += e(i + 1);
      c += e(i + 2);
      d += e(i + 3);
    });
  } else {
    walk.repeat(3, [&](int64_t i) {
      c += e(i);
      d += e(i + 1);
      c += e(i + 2);
    });
  }
  walk.repeat(1, [&](int64_t i) { a += e(i); });
  const DoublePair s = (a + b) + (c + d);
  store<Zvks64fc>(pDp, Zvks64fc{s[0], s[1]});
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_64fc)(const Zvks64fc* pSrc1, const Zvks64fc* pSrc2, int64_t count,
                                                  Zvks64fc* pDp) {
  sumComplexProducts<double>(pSrc1, pSrc2, count, pDp);
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32f)(const float* pSrc1, const float* pSrc2, int64_t count, float* pDp) {
  // Below this count the products go into two lanes alone.
  constexpr int64_t kFourLaneSets = 16;
  const auto p = [&](int64_t i) { return load<float>(pSrc1 + i) * load<float>(pSrc2 + i); };
  Float4 a, b, c, d;
  Walk walk(count);
  const auto pairInto = [&](int64_t i) {
    a[0] += p(i);
    a[1] += p(i + 1);
  };
  if (count < kFourLaneSets) {
    walk.repeat(2, pairInto);
    walk.once(1, [&](int64_t i) { a[1] += p(i); });
    return store<float>(pDp, a[1] + a[0]);
  }
  if (!(alignedTo(pSrc1, 16) && alignedTo(pSrc2, 16))) {
    const bool firstLeads = !alignedTo(pSrc2, 4) && alignedTo(pSrc1, 4);
    walk.singles(elementsToAlignment(firstLeads ? pSrc1 : pSrc2, 16), [&](int64_t i) { a[0] += p(i); });
  }
  walk.repeat(16, [&](int64_t i) {
    a += four(p(i), p(i + 1), p(i + 2), p(i + 3));
    b += four(p(i + 4), p(i + 5), p(i + 6), p(i + 7));
    c += four(p(i + 8), p(i + 9), p(i + 10), p(i + 11));
    d += four(p(i + 12), p(i + 13), p(i + 14), p(i + 15));
  });
  walk.repeat(2, pairInto);
  walk.once(1, [&](int64_t i) { a[0] += p(i); });
  const Float4 s = (a + b) + (c + d);
  store<float>(pDp, (s[1] + s[3]) + (s[0] + s[2]));
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32f32fc)(const float* pSrc1, const Zvks32fc* pSrc2, int64_t count,
                                                     Zvks32fc* pDp) {
  const auto e = [&](int64_t i) { return realByComplex(load<float>(pSrc1 + i), load<Zvks32fc>(pSrc2 + i)); };
  // E(k, k + 1): two consecutive elements' pairs side by side.
  const auto twoPairs = [&](int64_t i) {
    const Lanes<float, 2> x = e(i), y = e(i + 1);
    return four(x[0], x[1], y[0], y[1]);
  };
  const auto pairIntoA = [](Float4& lanes, const Lanes<float, 2>& x) {
    lanes[0] += x[0];
    lanes[1] += x[1];
  };
  Float4 a, b;
  Walk walk(count);
  bool bodyOfTwelve = alignedTo(pSrc2, 16);
  if (!bodyOfTwelve && alignedTo(pSrc2, 8)) {
    walk.once(1, [&](int64_t i) { pairIntoA(a, e(i)); });
    bodyOfTwelve = alignedTo(pSrc1 + 1, 4);
  }
  if (bodyOfTwelve) {
    walk.repeat(12, [&](int64_t i) {
      for (int k = 0; k < 12; k += 4) {
        a += twoPairs(i + k);
        b += twoPairs(i + k + 2);
      }
    });
  } else {
    walk.repeat(6, [&](int64_t i) {
      a += twoPairs(i);
      b += twoPairs(i + 2);
      a += twoPairs(i + 4);
    });
  }
  walk.repeat(1, [&](int64_t i) { pairIntoA(a, e(i)); });
  const Float4 s = a + b;
  store<Zvks32fc>(pDp, Zvks32fc{s[0] + s[2], s[1] + s[3]});
}

extern "C" void ZVKS_VARIANT(ownzvksDotProd_32fc)(const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, int64_t count,
                                                  Zvks32fc* pDp) {
  // The sources in their roles: the second one is exchanged in as the first when it is, or after a head element
  // becomes, 16-byte aligned and the first is not. After a head element the exchange moves ar bi and ai br
  // between lanes, which changes the rounding of the imaginary part.
  const Zvks32fc* first = pSrc1;
  const Zvks32fc* second = pSrc2;
  const auto uw = [&](int64_t i) {
    return complexProducts<float>(load<Zvks32fc>(first + i), load<Zvks32fc>(second + i));
  };
  Float4 a, b;
  // One element into lanes 0 and 1; two consecutive ones as (k, k + 1) across all four lanes.
  const auto single = [&](int64_t i) {
    const UW<float> x = uw(i);
    a[0] += x.u[0];
    a[1] += x.u[1];
    b[0] += x.w[0];
    b[1] += x.w[1];
  };
  const auto two = [&](int64_t i) {
    const UW<float> x = uw(i), y = uw(i + 1);
    a += four(x.u[0], x.u[1], y.u[0], y.u[1]);
    b += four(x.w[0], x.w[1], y.w[0], y.w[1]);
  };
  Walk walk(count);
  // One head element when a source sits 8 bytes short of a 16-byte boundary and neither is on one.
  if (!alignedTo(pSrc1, 16)) {
    if (alignedTo(pSrc2, 16)) {
      std::swap(first, second);
    } else if (alignedTo(pSrc1, 8)) {
      walk.once(1, single);
    } else if (alignedTo(pSrc2, 8)) {
      walk.once(1, single);
      std::swap(first, second);
    }
  }
  walk.repeat(
      4,
      [&](int64_t i) {
        two(i);
        two(i + 2);
      },
      4);
  walk.repeat(2, two);
  walk.once(1, single);
  store<Zvks32fc>(pDp, Zvks32fc{(a[0] - b[1]) + (a[2] - b[3]), (a[1] + b[0]) + (a[3] + b[2])});
}
