// Tests of the floating-point square roots: accuracy, special values and the caller's control word.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "sqrt/element_types.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

template <typename T>
int64_t ulps(T a, T b) {
  using U = std::conditional_t<sizeof(T) == 4, int32_t, int64_t>;
  // Bit patterns of the same sign follow the order of the values, so their difference counts
  // representable steps; the integer type matches the width of T. Both tests that use it compare
  // positive results, for which the subtraction cannot overflow.
  const int64_t d = static_cast<int64_t>(std::bit_cast<U>(a)) - static_cast<int64_t>(std::bit_cast<U>(b));
  return d < 0 ? -d : d;
}

template <typename T>
std::vector<T> positiveValues(size_t count, int minExponent, int maxExponent, uint32_t seed) {
  // Exponent and mantissa are drawn apart, so small and large magnitudes are equally likely. The
  // callers choose exponents that keep the values normal, which leaves special inputs to the
  // separate tables.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(minExponent, maxExponent);
  std::vector<T> v(count);
  for (auto& x : v) x = static_cast<T>(std::ldexp(mantissa(gen), exponent(gen)));
  return v;
}

TEST(SingleRoot, WithinSixUnitsAndExactAroundSpecialValues) {
  const std::vector<float> x = positiveValues<float>(250, -120, 120, 1);
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const size_t offset : {0, 4, 1}) {
      Guarded<float> out(x.size(), offset);
      EXPECT_EQ(v.fn(x.data(), out.data(), static_cast<int>(x.size())), 0);
      EXPECT_TRUE(out.guardsIntact());
      for (size_t i = 0; i < x.size(); ++i) ASSERT_LE(ulps(out.at(i), std::sqrt(x[i])), 6) << i;
    }
    // Elements 0 to 5 mix ordinary and special values, and the later ones are ordinary except for
    // the subnormal 1e-40. The -1 is the one element that has to be reported.
    alignas(16) float s[16] = {4, 0, -1, INFINITY, -0.0f, NAN, 1e-40f, 2, 3, 5, 6, 7, 8, 10, 11, 12};
    alignas(16) float r[16];
    EXPECT_NE(v.fn(s, r, 16), 0);
    EXPECT_EQ(r[0], 2.0f);
    EXPECT_EQ(r[1], 0.0f);
    EXPECT_TRUE(std::isnan(r[2]));
    EXPECT_EQ(r[3], INFINITY);
    EXPECT_TRUE(std::signbit(r[4]) && r[4] == 0.0f);
    EXPECT_TRUE(std::isnan(r[5]));
    // Exact equality replaces the six units allowed above, which shows that the whole block was
    // recomputed, not just its special elements.
    for (int k = 6; k < 16; ++k) EXPECT_EQ(r[k], std::sqrt(s[k])) << k;  // a special value makes the block exact
    EXPECT_EQ(v.fn(s + 4, r, 2), 0);                                     // -0 and a NaN report nothing
  }
}

TEST(SingleRoot, TheCallersControlWordComesBack) {
  const uint32_t saved = _mm_getcsr();
  const float s[3] = {-1, 4, 9};
  float r[3];
  // Denormals-are-zero kept; an unmasked invalid exception does not trap and stays unmasked; raised flags stay.
  for (const uint32_t entry : {0x1f80u, 0x1fc0u, 0x1f00u, 0x1f81u}) {
    _mm_setcsr(entry);
    const int negative = base_ownzvksSqrt_32f(s, r, 3);
    const uint32_t exit = _mm_getcsr();
    // The saved word returns before the checks, so the test framework does not run with an
    // exception unmasked.
    _mm_setcsr(saved);
    EXPECT_NE(negative, 0);
    // The mask keeps the control bits and the invalid and divide-by-zero flags, and ignores the
    // denormal, overflow, underflow and inexact flags. With a clean entry word, the root of -1
    // must therefore not leave the invalid flag raised; only the return value reports it.
    EXPECT_EQ(exit & 0xffc5u, entry & 0xffc5u) << std::hex << entry;
  }
}

TEST(DoubleRoot, WithinFourUnitsAndExactAroundSpecialValues) {
  const std::vector<double> x = positiveValues<double>(250, -1020, 1020, 2);
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_64f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const size_t offset : {0, 8, 3}) {
      Guarded<double> out(x.size(), offset);
      EXPECT_EQ(v.fn(x.data(), out.data(), static_cast<int>(x.size())), 0);
      for (size_t i = 0; i < x.size(); ++i) ASSERT_LE(ulps(out.at(i), std::sqrt(x[i])), 4) << i;
    }
    // These values are all normal. 2^1022 lies near the top of the range, and its root must come
    // out as exactly 2^511.
    alignas(16) double fast[4] = {1.0, 4.0, 0x1p1022, 2.0}, r[4];
    EXPECT_EQ(v.fn(fast, r, 4), 0);
    EXPECT_EQ(r[0], 1.0);
    EXPECT_EQ(r[1], 2.0);
    EXPECT_EQ(r[2], 0x1p511);
    // Infinity and the smallest normal number stand among ordinary values, and the NaN comes last.
    // The first eight must equal the library root exactly, including the ordinary ones.
    alignas(16) double special[9] = {INFINITY, 2, 3, 5, 0x1p-1022, 7, 11, 13, NAN};
    alignas(16) double e[9];
    EXPECT_EQ(v.fn(special, e, 9), 0);  // a NaN reports nothing
    for (int k = 0; k < 8; ++k) EXPECT_EQ(e[k], std::sqrt(special[k])) << k;
    EXPECT_TRUE(std::isnan(e[8]));
  }
  const uint32_t saved = _mm_getcsr();
  const double negative[1] = {-1};
  double r;
  for (const uint32_t entry : {0x1f80u, 0x1fc0u, 0x1f81u}) {
    _mm_setcsr(entry);
    const int report = e9_ownzvksSqrt_64f(negative, &r, 1);
    const uint32_t exit = _mm_getcsr();
    _mm_setcsr(saved);
    EXPECT_NE(report, 0);
    // Unlike the single-precision mask, this one leaves out the divide-by-zero flag, so a change
    // to that flag is accepted here.
    EXPECT_EQ(exit & 0xffc1u, entry & 0xffc1u) << std::hex << entry;  // denormals-are-zero kept
  }
}

// Parts against the principal root of long double, relative to its modulus.
template <typename C>
void expectPrincipalRoots(const std::vector<C>& z, const std::vector<C>& w, long double unit, const char* level) {
  for (size_t i = 0; i < z.size(); ++i) {
    const std::complex<long double> ref = std::sqrt(std::complex<long double>(z[i].re, z[i].im));
    // The tolerance is relative to the modulus of the root, not to each part. Near an axis one
    // part is tiny, and it may lose relative accuracy while the root as a whole is still close.
    const long double tol = unit * std::abs(ref);
    // A failing ASSERT leaves only this helper, so the calling test goes on with its next level.
    ASSERT_LE(std::fabs(w[i].re - ref.real()), tol) << level << " " << i;
    ASSERT_LE(std::fabs(w[i].im - ref.imag()), tol) << level << " " << i;
  }
}

TEST(ComplexRoot, SingleAndDoublePrecision) {
  std::mt19937 gen(3);
  std::uniform_real_distribution<float> part(-1e6f, 1e6f);
  std::vector<Zvks32fc> z(203);
  for (auto& c : z) c = {part(gen), part(gen)};
  z[5] = {1e-30f, 0};  // a squared half-part below the normal range: exact path for its block
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_32fc)) {
    if (!v.runnable) continue;
    for (const size_t offset : {0, 8}) {
      Guarded<Zvks32fc> out(z.size(), offset);
      v.fn(z.data(), out.data(), static_cast<int>(z.size()));
      expectPrincipalRoots(z, out.values(), 8 * std::numeric_limits<float>::epsilon(), v.level);
    }
    // The table visits all four quadrants, the negative real axis and zero. For 3 + 4i the root is
    // 2 + i and for -3 + 4i it is 1 + 2i; a negative imaginary part flips the sign of the root's
    // imaginary part.
    const std::vector<Zvks32fc> table = {{0, 0}, {-4, 0}, {3, 4}, {3, -4}, {-3, 4}, {-3, -4}, {1e-40f, 1e-40f}, {9, 0}};
    std::vector<Zvks32fc> w(table.size());
    v.fn(table.data(), w.data(), static_cast<int>(table.size()));
    EXPECT_EQ(w[0].re, 0.0f);
    EXPECT_EQ(w[0].im, 0.0f);
    expectPrincipalRoots(table, w, 8 * std::numeric_limits<float>::epsilon(), v.level);
  }
  std::vector<Zvks64fc> zd(103);
  // The real parts are about a million times larger than the imaginary ones, so the values lie
  // close to the real axis. For negative real parts the root's real part is then very small, the
  // hard case for cancellation.
  for (auto& c : zd) c = {part(gen) * 1e3, part(gen) * 1e-3};
  zd[0] = {-4, 0};
  zd[1] = {-4, -0.0};
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_64fc)) {
    if (!v.runnable) continue;
    std::vector<Zvks64fc> w(zd.size());
    v.fn(zd.data(), w.data(), static_cast<int>(zd.size()));
    // The first two elements are left out and checked by hand below, because for -4 - 0i the
    // reference follows the sign of zero and gives -2i where +2i is expected.
    expectPrincipalRoots(std::vector<Zvks64fc>(zd.begin() + 2, zd.end()), std::vector<Zvks64fc>(w.begin() + 2, w.end()),
                         4 * std::numeric_limits<double>::epsilon(), v.level);
    EXPECT_EQ(w[0].re, 0.0);
    EXPECT_EQ(w[0].im, 2.0);
    EXPECT_EQ(w[1].im, 2.0);  // -4 - 0i: the sign test asks for a part below zero
    // An infinite element and one whose partner product underflows leave their partners intact.
    const Zvks64fc block[4] = {{INFINITY, 0}, {1e-300, 1e-300}, {-4, 3}, {-4, 3}};
    Zvks64fc r[4];
    v.fn(block, r, 4);
    EXPECT_EQ(r[0].re, INFINITY);
    EXPECT_NEAR(r[2].re, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(r[2].im, std::sqrt(4.5), 1e-15);
    // The squares of 1e-300 underflow to zero, so this element is only required to stay finite;
    // its accuracy is not tested.
    EXPECT_TRUE(std::isfinite(r[1].re) && std::isfinite(r[1].im));
    EXPECT_NEAR(r[3].im, std::sqrt(4.5), 1e-15);
  }
}

}  // namespace
