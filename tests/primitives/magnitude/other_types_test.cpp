// Tests of the magnitudes of floating-point and 32-bit complex data.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "magnitude/element_types.h"
#include "primitives/sqrt/exact_root.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

// For two floats of the same sign, neighbouring values have neighbouring bit patterns, so the
// difference counts representable steps. The subtraction is done in 64 bits because two 32-bit
// patterns of opposite sign could overflow it. +0 and -0 come out far apart.
int64_t ulps(float a, float b) {
  const int64_t d = int64_t{std::bit_cast<int32_t>(a)} - std::bit_cast<int32_t>(b);
  return d < 0 ? -d : d;
}

// The squares and the root are taken in long double and only the final result is narrowed to
// float, so the reference does not suffer from float rounding of the sum.
float exactMagnitude(long double re, long double im) { return static_cast<float>(std::sqrt(re * re + im * im)); }

TEST(FloatMagnitude, RefinedEstimatesWithinFourUnitsAndExactSpecialSums) {
  std::mt19937 gen(1);
  // Parts up to 1e9 give sums up to about 2e18, well inside the float range, so the random data
  // stays clear of the special sums tested separately.
  std::uniform_real_distribution<float> part(-1e9f, 1e9f);
  std::vector<Zvks32fc> z(200);
  for (auto& c : z) c = {part(gen), part(gen)};
  std::vector<float> re(z.size()), im(z.size());
  for (size_t i = 0; i < z.size(); ++i) re[i] = z[i].re, im[i] = z[i].im;
  // Sums of zero, subnormal and infinite size: exactly 0, the exact root, +inf.
  const Zvks32fc special[4] = {{0, 0}, {1e-20f, 0}, {1e20f, 1e20f}, {3, 4}};
  // The second value repeats the calculation in float: the square of 1e-20 is subnormal and has
  // lost digits, so its root is not 1e-20 again. The third overflows, as 2e40 exceeds the largest
  // float.
  const float expected[4] = {0.0f, std::sqrt(1e-20f * 1e-20f), INFINITY, 5.0f};
  for (const auto& v : ZVKS_VARIANTS(ownzvksMagn_32fc32f)) {
    if (!v.runnable) continue;
    for (const size_t offset : {0, 4, 1}) {
      Guarded<float> out(z.size(), offset);
      v.fn(z.data(), out.data(), static_cast<int>(z.size()));
      EXPECT_TRUE(out.guardsIntact());
      for (size_t i = 0; i < z.size(); ++i) ASSERT_LE(ulps(out.at(i), exactMagnitude(z[i].re, z[i].im)), 4) << i;
    }
    float m[4];
    v.fn(special, m, 4);
    // These are compared exactly, including the 5 for (3, 4), although random data is allowed four
    // units: the four elements go in together with special sums among them.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m[k], expected[k]) << v.level << " " << k;
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksMagn_32f)) {
    if (!v.runnable) continue;
    std::vector<float> out(z.size());
    v.fn(re.data(), im.data(), out.data(), static_cast<int>(z.size()));
    for (size_t i = 0; i < z.size(); ++i) ASSERT_LE(ulps(out[i], exactMagnitude(re[i], im[i])), 4) << i;
    const float sre[4] = {0, 1e-20f, 1e20f, 3}, sim[4] = {0, 0, 1e20f, 4};
    float m[4];
    v.fn(sre, sim, m, 4);
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_EQ(m[1], expected[1]);
    EXPECT_EQ(m[2], INFINITY);
    // Here (3, 4) only has to be within four units, a looser demand than the exact 5 asked of the
    // interleaved form.
    EXPECT_LE(ulps(m[3], 5.0f), 4);
  }
}

TEST(FloatMagnitude, IntegerAndDoubleData) {
  const std::vector<int16_t> parts = zvks_test::boundaryValues<int16_t>(400, 2);
  std::vector<Zvks16sc> z(200);
  for (size_t i = 0; i < z.size(); ++i) z[i] = {parts[2 * i], parts[2 * i + 1]};
  z[0] = {-32768, -32768};
  z[1] = {0, 0};
  std::vector<Zvks64fc> zd(z.size());
  std::vector<double> re(z.size()), im(z.size());
  for (size_t i = 0; i < z.size(); ++i) {
    // The unequal factors turn the integers into doubles of very different size, so the squares
    // and their sum have to round.
    zd[i] = {z[i].re * 1.5e-3, z[i].im * 2.5e5};
    re[i] = zd[i].re, im[i] = zd[i].im;
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksMagn_16sc32f)) {
    if (!v.runnable) continue;
    std::vector<float> out(z.size());
    v.fn(z.data(), out.data(), static_cast<int>(z.size()));
    EXPECT_EQ(out[1], 0.0f);
    for (size_t i = 0; i < z.size(); ++i) ASSERT_LE(ulps(out[i], exactMagnitude(z[i].re, z[i].im)), 4) << i;
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksMagn_64fc64f)) {
    if (!v.runnable) continue;
    std::vector<double> out(z.size());
    v.fn(zd.data(), out.data(), static_cast<int>(z.size()));
    // Equality is asked, not closeness: the expected value is the plain formula in double, two
    // squares, a sum and a root.
    for (size_t i = 0; i < z.size(); ++i) ASSERT_EQ(out[i], std::sqrt(zd[i].re * zd[i].re + zd[i].im * zd[i].im));
    const Zvks64fc huge = {1e200, 0};
    v.fn(&huge, out.data(), 1);
    EXPECT_EQ(out[0], INFINITY);  // unscaled squares
  }
  for (const auto& v : ZVKS_VARIANTS(ownzvksMagn_64f)) {
    if (!v.runnable) continue;
    std::vector<double> out(z.size());
    // Starting one element in moves both inputs by 8 bytes relative to the vector's storage, and
    // out[i - 1] then belongs to element i.
    v.fn(re.data() + 1, im.data() + 1, out.data(), static_cast<int>(z.size()) - 1);
    for (size_t i = 1; i < z.size(); ++i) ASSERT_EQ(out[i - 1], std::sqrt(re[i] * re[i] + im[i] * im[i]));
  }
}

// round(sqrt(re^2 + im^2) * 2^-scale), saturated: exact for sums below 2^53, where the double root cannot fall on
// the other side of a half.
int32_t exactIntegerMagnitude(int64_t re, int64_t im, int scale) {
  const unsigned __int128 s = static_cast<unsigned __int128>(re * re) + static_cast<unsigned __int128>(im * im);
  // For scale <= 0 the factor goes under the root as 4^-scale. The shift must stay within 128
  // bits, so this reference suits small scales only.
  const int shift = scale <= 0 ? -2 * scale : 0;
  const unsigned __int128 v = s << shift;
  unsigned __int128 t = zvks_test::isqrt(v);
  if (scale <= 0) {
    // (t + 1/2)^2 is t^2 + t + 1/4, so a remainder above t means the root lies past the half. v is
    // an integer, so a tie cannot occur.
    if (v - t * t > t) ++t;
  } else {
    t = zvks_test::isqrt(s >> (2 * scale));
    // Both sides are the squares of the root and of t + 1/2, multiplied by 4 * 4^scale to stay in
    // integers. For (3, 4) at scale 1, s is 25 and t is 2; lhs is 100 and rhs is 4 * 5 * 5 = 100,
    // a tie, and the even 2 stays.
    const unsigned __int128 lhs = 4 * s,
                            rhs = (static_cast<unsigned __int128>(1) << (2 * scale)) * (2 * t + 1) * (2 * t + 1);
    if (lhs > rhs || (lhs == rhs && (t & 1))) ++t;
  }
  return t > INT32_MAX ? INT32_MAX : static_cast<int32_t>(t);
}

TEST(IntegerMagnitude, RoundsToNearestInEveryModeAndScale) {
  std::mt19937 gen(3);
  // With parts up to 2^25 the sum of squares is at most 2^51, which a double holds exactly.
  std::uniform_int_distribution<int32_t> part(-(1 << 25), 1 << 25);
  std::vector<Zvks32sc> z(101);
  for (auto& c : z) c = {part(gen), part(gen)};
  z[0] = {3, 4};
  const uint32_t saved = _mm_getcsr();
  for (const auto& v : ZVKS_VARIANTS(ownzvksMagn_32sc32s_Sfs)) {
    if (!v.runnable) continue;
    for (const uint32_t mode : {0x1f80u, 0x7f80u}) {  // to nearest; toward zero
      for (const int scale : {-8, -1, 0, 1, 3}) {
        std::vector<int32_t> out(z.size());
        _mm_setcsr(mode);
        v.fn(z.data(), out.data(), static_cast<int>(z.size()), scale);
        const uint32_t after = _mm_getcsr();
        // The saved control word goes back before the first check, because a failing ASSERT leaves
        // the test at once and would otherwise leave the changed rounding mode behind.
        _mm_setcsr(saved);
        // 0x6000 selects the two rounding-control bits. The function must hand back the caller's
        // mode, and its results must not depend on it.
        EXPECT_EQ(after & 0x6000u, mode & 0x6000u);
        for (size_t i = 0; i < z.size(); ++i) ASSERT_EQ(out[i], exactIntegerMagnitude(z[i].re, z[i].im, scale)) << i;
      }
    }
    const Zvks32sc extreme[2] = {{INT32_MIN, INT32_MIN}, {3, 4}};
    int32_t m[2];
    v.fn(extreme, m, 2, 0);
    EXPECT_EQ(m[0], INT32_MAX);
    v.fn(extreme, m, 2, 1);
    // The magnitude of the extreme pair is 3037000499.98, which saturates at scale 0; half of it
    // is 1518500249.99 and rounds to 1518500250.
    EXPECT_EQ(m[0], 1518500250);
    EXPECT_EQ(m[1], 2);
    // Factors of 2^5000 and 2^-5000 are far outside the exponent range of a double, so such scales
    // must still saturate or give 0. The values are written out because the integer reference
    // cannot shift that far.
    v.fn(extreme, m, 2, -5000);
    EXPECT_EQ(m[1], INT32_MAX);
    v.fn(extreme, m, 2, 5000);
    EXPECT_EQ(m[1], 0);
  }
}

}  // namespace
