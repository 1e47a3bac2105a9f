// Dot-product kernels of 32-bit integer, complex 16-bit and floating-point vectors.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "placements.h"
#include "stats/dot_product_kernels.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

int32_t saturate32(__int128 r) {
  return r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : static_cast<int32_t>(r));
}

// Round half to even of s * 2^-shift (shift >= 0), saturated.
int32_t roundedShift(__int128 s, int shift) {
  const __int128 d = static_cast<__int128>(1) << shift;
  __int128 r = s / d;
  if (r * d > s) --r;
  const __int128 twice = 2 * (s - r * d);
  if (twice > d || (twice == d && (r & 1))) ++r;
  return saturate32(r);
}

template <typename T>
std::vector<T> smallIntegers(size_t n, uint32_t seed, int range) {
  std::mt19937 gen(seed);
  std::vector<T> v(n);
  for (auto& x : v) x = static_cast<T>(static_cast<int>(gen() % (2 * range + 1)) - range);
  return v;
}

template <typename C, typename T>
std::vector<C> complexOf(const std::vector<T>& parts) {
  std::vector<C> v(parts.size() / 2);
  for (size_t i = 0; i < v.size(); ++i) v[i] = {parts[2 * i], parts[2 * i + 1]};
  return v;
}

struct Exact {
  __int128 re = 0, im = 0;
};
template <typename A, typename B>
Exact exactDot(const std::vector<A>& a, const std::vector<B>& b, int len) {
  Exact s;
  for (int i = 0; i < len; ++i) {
    if constexpr (requires { a[i].re; }) {
      s.re += static_cast<__int128>(a[i].re) * b[i].re - static_cast<__int128>(a[i].im) * b[i].im;
      s.im += static_cast<__int128>(a[i].re) * b[i].im + static_cast<__int128>(a[i].im) * b[i].re;
    } else if constexpr (requires { b[i].re; }) {
      s.re += static_cast<__int128>(a[i]) * b[i].re;
      s.im += static_cast<__int128>(a[i]) * b[i].im;
    } else {
      s.re += static_cast<__int128>(a[i]) * b[i];
    }
  }
  return s;
}

// Calls fn(first, second, values1, values2, len) with both sources at every pair of placements.
template <typename A, typename B, typename Fn>
void forEachPair(const std::vector<A>& pool1, const std::vector<B>& pool2, Fn fn) {
  zvks_test::forEachPlacement(pool1, [&](const Guarded<A>& first, const std::vector<A>& v1, int len, size_t offset) {
    const std::vector<B> v2(pool2.begin(), pool2.begin() + len);
    for (size_t other : {size_t{0}, size_t{4}, size_t{8}, (offset * 7 + 3) % 31}) {
      const Guarded<B> second(v2, other);
      fn(first, second, v1, v2, len);
    }
  });
}

TEST(DotProductKernels, ScaledThirtyTwoBitProductsAreExactOnSmallValues) {
  // Products below 2^42 and sums below 2^53: the double sums are exact whatever their order.
  const std::vector<int32_t> a = smallIntegers<int32_t>(2062, 41, 1 << 20);
  const std::vector<int32_t> b = smallIntegers<int32_t>(2062, 42, 1 << 20);
  const std::vector<Zvks32sc> ac = complexOf<Zvks32sc>(a), bc = complexOf<Zvks32sc>(b);
  for (int shift : {0, 1, 17, 31}) {
    const double factor = std::ldexp(1.0, -shift);
    for (size_t k = 0; k < 5; ++k) {
      if (!ZVKS_VARIANTS(ownzvksDotProd_32s_Sfs)[k].runnable) continue;
      SCOPED_TRACE(ZVKS_VARIANTS(ownzvksDotProd_32s_Sfs)[k].level);
      forEachPair(a, b, [&](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
        int32_t out = 0;
        ZVKS_VARIANTS(ownzvksDotProd_32s_Sfs)[k].fn(p.data(), q.data(), len, &out, &factor);
        ASSERT_EQ(out, roundedShift(exactDot(v1, v2, len).re, shift)) << len << " shift " << shift;
      });
      forEachPair(a, bc, [&](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
        Zvks32sc out{};
        ZVKS_VARIANTS(ownzvksDotProd_32s32sc_Sfs)[k].fn(p.data(), q.data(), len, &out, &factor);
        const Exact e = exactDot(v1, v2, len);
        ASSERT_EQ(out.re, roundedShift(e.re, shift)) << len;
        ASSERT_EQ(out.im, roundedShift(e.im, shift)) << len;
      });
      forEachPair(ac, bc, [&](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
        Zvks32sc out{};
        ZVKS_VARIANTS(ownzvksDotProd_32sc_Sfs)[k].fn(p.data(), q.data(), len, &out, &factor);
        const Exact e = exactDot(v1, v2, len);
        ASSERT_EQ(out.re, roundedShift(e.re, shift)) << len;
        ASSERT_EQ(out.im, roundedShift(e.im, shift)) << len;
      });
    }
  }
}

TEST(DotProductKernels, ScaledThirtyTwoBitPinnedCases) {
  const double one = 1.0, half = 0.5, tiny = std::ldexp(1.0, -31), infinite = INFINITY;
  const int32_t top = INT32_MAX;
  int32_t out = 7;
  base_ownzvksDotProd_32s_Sfs(&top, &top, 1, &out, &one);
  EXPECT_EQ(out, INT32_MAX);
  base_ownzvksDotProd_32s_Sfs(&top, &top, 1, &out, &tiny);
  EXPECT_EQ(out, 2147483646);
  // The product rounds to (2k + 1) * 2^30 before it is scaled, and the tie then goes to the even k: one below the
  // exactly rounded product.
  const int32_t a = (1 << 30) - 1;
  base_ownzvksDotProd_32s_Sfs(&a, &top, 1, &out, &tiny);
  EXPECT_EQ(out, 1073741822);
  base_ownzvksDotProd_32s_Sfs(&a, &top, 0, &out, &one);
  EXPECT_EQ(out, 0);
  const int32_t zero = 0;
  base_ownzvksDotProd_32s_Sfs(&zero, &top, 1, &out, &infinite);
  EXPECT_EQ(out, 0);

  Zvks32sc c{9, 9};
  const Zvks32sc x{1, 2}, y{3, 4}, threeFive{3, 5}, threeMinusFour{3, -4};
  const int32_t two = 2, unit = 1;
  base_ownzvksDotProd_32sc_Sfs(&x, &y, 1, &c, &one);
  EXPECT_EQ(c.re, -5);
  EXPECT_EQ(c.im, 10);
  base_ownzvksDotProd_32s32sc_Sfs(&two, &threeMinusFour, 1, &c, &one);
  EXPECT_EQ(c.re, 6);
  EXPECT_EQ(c.im, -8);
  base_ownzvksDotProd_32s32sc_Sfs(&unit, &threeFive, 1, &c, &half);
  EXPECT_EQ(c.re, 2);
  EXPECT_EQ(c.im, 2);
  base_ownzvksDotProd_32sc_Sfs(&x, &y, 0, &c, &one);
  EXPECT_EQ(c.re, 0);
  EXPECT_EQ(c.im, 0);

  // Round to nearest in any caller mode, and the caller's mode afterwards.
  const int32_t three = 3;
  for (const auto& v : ZVKS_VARIANTS(ownzvksDotProd_32s_Sfs)) {
    if (!v.runnable) continue;
    std::fesetround(FE_TOWARDZERO);
    v.fn(&unit, &three, 1, &out, &half);
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(out, 2) << v.level;
    EXPECT_EQ(mode, FE_TOWARDZERO) << v.level;
  }
}

TEST(DotProductKernels, ComplexSixteenBitProductsAreExact) {
  const std::vector<int16_t> parts1 = zvks_test::boundaryValues<int16_t>(2062, 43);
  const std::vector<int16_t> parts2 = zvks_test::boundaryValues<int16_t>(2062, 44);
  const std::vector<Zvks16sc> c1 = complexOf<Zvks16sc>(parts1), c2 = complexOf<Zvks16sc>(parts2);
  const std::vector<int16_t> lowest(1031, -32768);
  const std::vector<Zvks16sc> lowestC(1031, Zvks16sc{-32768, -32768});
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksDotProd_16sc64sc)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksDotProd_16sc64sc)[k].level);
    const auto complexCheck = [&](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
      Zvks64sc out{};
      ZVKS_VARIANTS(ownzvksDotProd_16sc64sc)[k].fn(p.data(), q.data(), len, &out);
      const Exact e = exactDot(v1, v2, len);
      ASSERT_EQ(out.re, static_cast<int64_t>(e.re)) << len;
      ASSERT_EQ(out.im, static_cast<int64_t>(e.im)) << len;
    };
    const auto realCheck = [&](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
      Zvks64sc out{};
      ZVKS_VARIANTS(ownzvksDotProd_16s16sc64sc)[k].fn(p.data(), q.data(), len, &out);
      const Exact e = exactDot(v1, v2, len);
      ASSERT_EQ(out.re, static_cast<int64_t>(e.re)) << len;
      ASSERT_EQ(out.im, static_cast<int64_t>(e.im)) << len;
    };
    forEachPair(c1, c2, complexCheck);
    forEachPair(lowestC, lowestC, complexCheck);
    forEachPair(parts1, c2, realCheck);
    forEachPair(lowest, lowestC, realCheck);
  }
  // Pairs of products of -32768 reach 2^31.
  Zvks64sc out{};
  base_ownzvksDotProd_16sc64sc(lowestC.data(), lowestC.data(), 4, &out);
  EXPECT_EQ(out.re, 0);
  EXPECT_EQ(out.im, int64_t{1} << 33);
  base_ownzvksDotProd_16s16sc64sc(lowest.data(), lowestC.data(), 8, &out);
  EXPECT_EQ(out.re, int64_t{1} << 33);
  EXPECT_EQ(out.im, int64_t{1} << 33);
}

// Every float kernel at every pair of placements, on small integers whose sums are exact in single precision.
TEST(DotProductKernels, FloatProductsAreExactOnSmallIntegers) {
  const std::vector<float> f1 = smallIntegers<float>(2062, 45, 60), f2 = smallIntegers<float>(2062, 46, 60);
  const std::vector<double> d1(f1.begin(), f1.end()), d2(f2.begin(), f2.end());
  const std::vector<Zvks32fc> fc1 = complexOf<Zvks32fc>(f1), fc2 = complexOf<Zvks32fc>(f2);
  const std::vector<Zvks64fc> dc1 = complexOf<Zvks64fc>(d1), dc2 = complexOf<Zvks64fc>(d2);
  const auto wantReal = [](const auto& v1, const auto& v2, int len) {
    double s = 0;
    for (int i = 0; i < len; ++i) s += static_cast<double>(v1[i]) * v2[i];  // exact: small integers
    return s;
  };
  const auto wantComplex = [](const auto& v1, const auto& v2, int len) {
    double re = 0, im = 0;
    for (int i = 0; i < len; ++i) {
      if constexpr (requires { v1[i].re; }) {
        re += static_cast<double>(v1[i].re) * v2[i].re - static_cast<double>(v1[i].im) * v2[i].im;
        im += static_cast<double>(v1[i].re) * v2[i].im + static_cast<double>(v1[i].im) * v2[i].re;
      } else {
        re += static_cast<double>(v1[i]) * v2[i].re;
        im += static_cast<double>(v1[i]) * v2[i].im;
      }
    }
    return Zvks64fc{re, im};
  };
  const auto checkReal = [&](auto fn) {
    return [&, fn](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
      auto out = fn(p.data(), q.data(), len);
      ASSERT_EQ(static_cast<double>(out), wantReal(v1, v2, len)) << len;
    };
  };
  const auto checkComplex = [&](auto fn) {
    return [&, fn](const auto& p, const auto& q, const auto& v1, const auto& v2, int len) {
      const auto out = fn(p.data(), q.data(), len);
      const Zvks64fc want = wantComplex(v1, v2, len);
      ASSERT_EQ(static_cast<double>(out.re), want.re) << len;
      ASSERT_EQ(static_cast<double>(out.im), want.im) << len;
    };
  };
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksDotProd_64f)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksDotProd_64f)[k].level);
    forEachPair(f1, f2, checkReal([&](const float* p, const float* q, int n) {
                  double out;
                  ZVKS_VARIANTS(ownzvksDotProd_32f64f)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(f1, f2, checkReal([&](const float* p, const float* q, int n) {
                  float out;
                  ZVKS_VARIANTS(ownzvksDotProd_32f)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(d1, d2, checkReal([&](const double* p, const double* q, int n) {
                  double out;
                  ZVKS_VARIANTS(ownzvksDotProd_64f)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(f1, fc2, checkComplex([&](const float* p, const Zvks32fc* q, int n) {
                  Zvks64fc out;
                  ZVKS_VARIANTS(ownzvksDotProd_32f32fc64fc)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(f1, fc2, checkComplex([&](const float* p, const Zvks32fc* q, int n) {
                  Zvks32fc out;
                  ZVKS_VARIANTS(ownzvksDotProd_32f32fc)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(fc1, fc2, checkComplex([&](const Zvks32fc* p, const Zvks32fc* q, int n) {
                  Zvks64fc out;
                  ZVKS_VARIANTS(ownzvksDotProd_32fc64fc)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(fc1, fc2, checkComplex([&](const Zvks32fc* p, const Zvks32fc* q, int n) {
                  Zvks32fc out;
                  ZVKS_VARIANTS(ownzvksDotProd_32fc)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(d1, dc2, checkComplex([&](const double* p, const Zvks64fc* q, int n) {
                  Zvks64fc out;
                  ZVKS_VARIANTS(ownzvksDotProd_64f64fc)[k].fn(p, q, n, &out);
                  return out;
                }));
    forEachPair(dc1, dc2, checkComplex([&](const Zvks64fc* p, const Zvks64fc* q, int n) {
                  Zvks64fc out;
                  ZVKS_VARIANTS(ownzvksDotProd_64fc)[k].fn(p, q, n, &out);
                  return out;
                }));
  }
}

TEST(DotProductKernels, FloatOrderOfAdditionsIsPinned) {
  // Lane 0 rounds the large value plus 1 back to it, lane 1 holds 1 minus it: 1, where left to right gives 0.
  const Guarded<double> d(std::vector<double>{0x1p53, 1, 1, -0x1p53}, 0), dOnes(std::vector<double>(4, 1.0), 16);
  double sum = 0;
  base_ownzvksDotProd_64f(d.data(), dOnes.data(), 4, &sum);
  EXPECT_EQ(sum, 1.0);
  const float f[] = {0x1p24f, 1, 1, -0x1p24f}, fOnes[] = {1, 1, 1, 1};
  float single = 0;
  base_ownzvksDotProd_32f(f, fOnes, 4, &single);
  EXPECT_EQ(single, 1.0f);

  // Sixteen aligned elements: (S1 + S3) + (S0 + S2), Sk = (pk + p(k+4)) + (p(k+8) + p(k+12)); fifteen: the odd
  // products summed in order plus the even ones in order.
  std::mt19937 gen(47);
  std::uniform_real_distribution<float> any(-1000, 1000);
  std::vector<float> a(16), b(16, 1.0f);
  for (float& x : a) x = any(gen) * 1.0001f;
  const Guarded<float> ga(a, 0), gb(b, 16);
  float s[4];
  for (int k = 0; k < 4; ++k) s[k] = (a[k] + a[k + 4]) + (a[k + 8] + a[k + 12]);
  base_ownzvksDotProd_32f(ga.data(), gb.data(), 16, &single);
  EXPECT_EQ(single, (s[1] + s[3]) + (s[0] + s[2]));
  // Fifteen: even products in lane 0, odd ones and the last in lane 1. Lane 0 rounds 2^24 + 1 back to 2^24 and
  // lane 1 keeps 1 - 2^24 exactly: 1; with the last product in lane 0 it would be 0.
  std::vector<float> fifteen(15, 0.0f);
  fifteen[0] = 0x1p24f;
  fifteen[1] = -0x1p24f;
  fifteen[2] = 1;
  fifteen[14] = 1;
  const Guarded<float> g15(fifteen, 4);
  base_ownzvksDotProd_32f(g15.data(), gb.data(), 15, &single);
  EXPECT_EQ(single, 1.0f);

  // NaNs reach every part they touch; an infinite element against 0 is invalid.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = INFINITY;
  const float withNaN[] = {1, nan, 2}, withInf[] = {inf, 1}, zeros[] = {0, 1};
  base_ownzvksDotProd_32f64f(withNaN, fOnes, 3, &sum);
  EXPECT_TRUE(std::isnan(sum));
  base_ownzvksDotProd_32f64f(withInf, zeros, 2, &sum);
  EXPECT_TRUE(std::isnan(sum));
  base_ownzvksDotProd_32f(withInf, zeros, 2, &single);
  EXPECT_TRUE(std::isnan(single));

  const float x[] = {1.5f, 2}, y[] = {2, 0.25f};
  base_ownzvksDotProd_32f(x, y, 2, &single);
  EXPECT_EQ(single, 3.5f);
  const Zvks32fc u{1, 2}, w{3, 4}, threeMinusFour{3, -4};
  const float two = 2;
  Zvks32fc c{};
  base_ownzvksDotProd_32fc(&u, &w, 1, &c);
  EXPECT_EQ(c.re, -5.0f);
  EXPECT_EQ(c.im, 10.0f);
  base_ownzvksDotProd_32f32fc(&two, &threeMinusFour, 1, &c);
  EXPECT_EQ(c.re, 6.0f);
  EXPECT_EQ(c.im, -8.0f);
}

// The complex single-precision dot product as its schedule lays it down, from the sources' addresses: lanes A
// take u = (ar br, ar bi) and lanes B w = (ai br, ai bi) of each element, lanes 0 and 1 for the first of two and
// 2 and 3 for the second. The roles: the first source at a multiple of 16 bytes, nothing; else the second there,
// exchange; else the first at a multiple of 8, one head element; else the second at a multiple of 8, one head
// element and then the exchange. Then rounds of four while eight remain, pairs, a last single element, and
// real = (A0 - B1) + (A2 - B3), imaginary = (A1 + B0) + (A3 + B2).
Zvks32fc scheduledComplexDot(const std::vector<Zvks32fc>& x, const void* addressX, const std::vector<Zvks32fc>& y,
                             const void* addressY, int n) {
  const auto at = [](const void* p, uintptr_t bytes) { return reinterpret_cast<uintptr_t>(p) % bytes == 0; };
  bool head = false, exchange = false;
  if (at(addressX, 16)) {
  } else if (at(addressY, 16)) {
    exchange = true;
  } else if (at(addressX, 8)) {
    head = true;
  } else if (at(addressY, 8)) {
    head = exchange = true;
  }
  float a[4] = {}, b[4] = {};
  const std::vector<Zvks32fc>* first = &x;
  const std::vector<Zvks32fc>* second = &y;
  const auto add = [&](int k, int lane) {
    const Zvks32fc p = (*first)[static_cast<size_t>(k)], q = (*second)[static_cast<size_t>(k)];
    a[lane] += p.re * q.re;
    a[lane + 1] += p.re * q.im;
    b[lane] += p.im * q.re;
    b[lane + 1] += p.im * q.im;
  };
  int i = 0;
  if (head) add(i++, 0);
  if (exchange) std::swap(first, second);
  for (; n - i >= 8; i += 4) {
    add(i, 0);
    add(i + 1, 2);
    add(i + 2, 0);
    add(i + 3, 2);
  }
  for (; n - i >= 2; i += 2) {
    add(i, 0);
    add(i + 1, 2);
  }
  if (n - i == 1) add(i, 0);
  return {(a[0] - b[1]) + (a[2] - b[3]), (a[1] + b[0]) + (a[3] + b[2])};
}

// Where the schedule takes a head element and then exchanges the sources, the products that follow go into the
// other lanes, and the imaginary part rounds differently.
TEST(DotProductKernels, ComplexSinglePrecisionFollowsItsSchedule) {
  // Lanes A1 and B0 after the head (2^24, 0) x (0, 1), exchanged: 2^24 + (-2^24 x 1) and 0 + 1 x 1, so 1 exactly;
  // without the exchange 2^24 + 1 x 1 rounds to 2^24 and 0 + (-2^24 x 1) cancels it, giving 0.
  const std::vector<Zvks32fc> x = {{0x1p24f, 0}, {1, -0x1p24f}}, y = {{0, 1}, {1, 1}};
  const Guarded<Zvks32fc> gx(x, 4), gy(y, 8);
  std::mt19937 gen(48);
  std::uniform_real_distribution<float> any(-1, 1);
  std::vector<Zvks32fc> pool1(131), pool2(131);
  for (auto* pool : {&pool1, &pool2})
    for (Zvks32fc& z : *pool) z = {any(gen), any(gen)};
  for (const auto& v : ZVKS_VARIANTS(ownzvksDotProd_32fc)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    Zvks32fc out{};
    v.fn(gx.data(), gy.data(), 2, &out);
    EXPECT_EQ(out.re, 0x1p24f);
    EXPECT_EQ(out.im, 1.0f);
    for (int n : {1, 2, 3, 7, 8, 9, 10, 15, 16, 17, 40, 63, 64, 65, 131}) {
      const std::vector<Zvks32fc> v1(pool1.begin(), pool1.begin() + n), v2(pool2.begin(), pool2.begin() + n);
      for (size_t offset1 : {0, 1, 4, 8, 12})
        for (size_t offset2 : {0, 3, 4, 8, 12}) {
          const Guarded<Zvks32fc> p(v1, offset1), q(v2, offset2);
          v.fn(p.data(), q.data(), n, &out);
          const Zvks32fc want = scheduledComplexDot(v1, p.data(), v2, q.data(), n);
          ASSERT_EQ(std::bit_cast<uint32_t>(out.re), std::bit_cast<uint32_t>(want.re))
              << n << " at " << offset1 << ", " << offset2;
          ASSERT_EQ(std::bit_cast<uint32_t>(out.im), std::bit_cast<uint32_t>(want.im))
              << n << " at " << offset1 << ", " << offset2;
        }
    }
  }
}

}  // namespace
