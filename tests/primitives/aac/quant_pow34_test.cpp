// The power-law quantiser against |x|^(3/4) 2^(3 scaleIn / 4 - scaleOut).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "aac/dispatch_rows.h"
#include "support/guarded.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

std::vector<int16_t> everyValue() {
  std::vector<int16_t> v;
  for (int x = -32768; x <= 32767; ++x) v.push_back(int16_t(x));
  return v;
}

long double exactPow34(int x, int scaleIn, int scaleOut) {
  return std::pow(std::fabs((long double)x), 0.75L) * std::exp2(0.75L * scaleIn - scaleOut);
}

TEST(QuantPow34, PinnedValues) {
  const int16_t src[] = {1, 2, 100, 32767, -32768, 0, -1};
  const uint16_t expected[] = {1, 2, 32, 2436, 2436, 0, 1};
  for (const auto& v : ZVKS_VARIANTS(zvksQuantPow34_16s16u)) {
    if (!v.runnable) continue;
    uint16_t dst[7] = {};
    ASSERT_EQ(v.fn(src, 0, dst, 0, 7), zvksStsOk);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(dst[i], expected[i]) << v.level << " x " << src[i];
  }
}

// Within 4 units near full scale and a little over rounding for small results.
TEST(QuantPow34, FollowsThePowerLaw) {
  const std::vector<int16_t> src = everyValue();
  std::vector<long double> power(src.size());
  for (size_t i = 0; i < src.size(); ++i) power[i] = exactPow34(src[i], 0, 0);
  struct Scales {
    int in, out;
  };
  const Scales scales[] = {{0, 0}, {0, -4}, {1, 0}, {2, 1}, {3, 0}, {-5, -6}, {7, 5}, {13, 9}, {-1, -3}};
  for (const auto& v : ZVKS_VARIANTS(zvksQuantPow34_16s16u)) {
    if (!v.runnable) continue;
    std::vector<uint16_t> dst(src.size());
    for (const Scales s : scales) {
      ASSERT_EQ(v.fn(src.data(), s.in, dst.data(), s.out, int(src.size())), zvksStsOk);
      const long double gain = std::exp2(0.75L * s.in - s.out);
      for (size_t i = 0; i < src.size(); ++i) {
        const long double clamped = std::min(power[i] * gain, 32767.0L);
        const long double tolerance = std::min(4.0L, 1.0L + clamped / 4096);
        ASSERT_LE(std::fabs(dst[i] - clamped), tolerance)
            << v.level << " x " << src[i] << " scales " << s.in << ", " << s.out;
      }
    }
  }
}

// The final rounding of y / 2^s, with y and s formed by the steps the quantiser is defined by. The interpolation
// entries these inputs reach are given by their rule, 2^14 (1 + (i + 1/2)/2^15)^(3/4) rounded up. A tie needs y with
// exactly s - 1 >= 14 trailing zero bits. Every quarter-step factor but 38968 (8 x 4871) is odd, and P lies in
// 19485..32768, so ties come from P = 2^15 at the top of the range, or from P a multiple of 2^11 with 38968.
struct Steps {
  int64_t y;
  int s;
};

Steps definedSteps(int x, int scaleIn, int scaleOut) {
  const int a = std::abs(x);
  const int top = a < 256 ? a : a >> 8;
  const int z = (top == 0 ? 16 : 14 - (31 - __builtin_clz(unsigned(top)))) - (a < 256 ? 0 : 8);
  const int m = a << (z + 1);
  const int e = scaleIn - z + 7;
  const int j = m >> 8, f = (m - 256 * j) >> 1;
  const auto high = int64_t(std::floor(std::pow(j / 256.0, 0.75) * 65536 + 0.5));
  const auto low = int64_t(std::floor(4194304.0 / j + 0.5));
  const int64_t i = (low * f + 8192) >> 14;
  const double rule = 16384 * std::pow(1 + (double(i) + 0.5) / 32768, 0.75);
  EXPECT_GT(rule - std::floor(rule), 1e-6) << "x " << x << ": entry " << i << " rounds up unambiguously";
  const int64_t p = (high * int64_t(std::ceil(rule)) + 16384) >> 15;
  const int64_t quarterStep[4] = {65535, 55109, 46341, 38968};
  return {p * quarterStep[e & 3], scaleOut - 3 * (e >> 2) - (e & 3) + 25};
}

TEST(QuantPow34, TiesRoundToEven) {
  struct Case {
    int x, scaleIn, scaleOut;
  };
  // P = 2^15 with the factors 55109 and 46341 (even below the tie, as in the first three), and P = 26624 and 20480
  // with 38968 (odd below it).
  const Case cases[] = {{32767, 2, -2}, {-32766, 3, -1}, {16383, 3, -2}, {24842, 0, -4}, {17509, 4, 0}};
  for (const Case c : cases) {
    const Steps d = definedSteps(c.x, c.scaleIn, c.scaleOut);
    ASSERT_GE(d.s, 15);
    const int64_t below = d.y >> d.s;
    ASSERT_EQ(d.y - (below << d.s), int64_t{1} << (d.s - 1)) << "x " << c.x << " is a tie";
    const int64_t expected = below + (below & 1);
    ASSERT_LT(expected, 32767);
    // The steps above stay within the quantiser's tolerance of the power law.
    EXPECT_LE(std::fabs(expected - exactPow34(c.x, c.scaleIn, c.scaleOut)), std::min(4.0L, 1.0L + expected / 4096.0L));
    for (const auto& v : ZVKS_VARIANTS(zvksQuantPow34_16s16u)) {
      if (!v.runnable) continue;
      const int16_t src = int16_t(c.x);
      uint16_t dst = 0;
      ASSERT_EQ(v.fn(&src, c.scaleIn, &dst, c.scaleOut, 1), zvksStsOk);
      EXPECT_EQ(dst, expected) << v.level << " x " << c.x << " scales " << c.scaleIn << ", " << c.scaleOut;
    }
  }
}

TEST(QuantPow34, ExtremeScalesSaturateOrVanish) {
  const int16_t src[] = {1, -32768, 5000, 0};
  uint16_t dst[4];
  ASSERT_EQ(zvksQuantPow34_16s16u(src, INT_MAX, dst, 0, 4), zvksStsOk);
  EXPECT_EQ(dst[0], 32767);
  EXPECT_EQ(dst[1], 32767);
  EXPECT_EQ(dst[3], 0);
  ASSERT_EQ(zvksQuantPow34_16s16u(src, 0, dst, INT_MIN, 4), zvksStsOk);  // a shift below 15 saturates
  EXPECT_EQ(dst[0], 32767);
  EXPECT_EQ(dst[2], 32767);
  // The right shift stops at 31, so far below the output scale a value comes out as 0 or 1, never wraps.
  for (int scaleOut : {40, 1000, INT_MAX}) {
    ASSERT_EQ(zvksQuantPow34_16s16u(src, INT_MIN, dst, scaleOut, 4), zvksStsOk);
    for (uint16_t d : dst) EXPECT_LE(d, 1);
  }
}

TEST(QuantPow34, ChecksLengthBeforePointers) {
  for (const auto& v : ZVKS_VARIANTS(zvksQuantPow34_16s16u)) {
    if (!v.runnable) continue;
    zvks_test::Guarded<uint16_t> dst(4, 1);
    const int16_t src[4] = {1, 2, 3, 4};
    EXPECT_EQ(v.fn(nullptr, 0, nullptr, 0, 0), zvksStsLengthErr);
    EXPECT_EQ(v.fn(src, 0, dst.data(), 0, -1), zvksStsLengthErr);
    EXPECT_EQ(v.fn(nullptr, 0, dst.data(), 0, 4), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(src, 0, nullptr, 0, 4), zvksStsNullPointerErr);
    EXPECT_TRUE(dst.untouched());
    ASSERT_EQ(v.fn(src, 0, dst.data(), 0, 3), zvksStsOk);  // any address, nothing beyond len
    EXPECT_EQ(dst.at(2), 2);
    EXPECT_TRUE(dst.guardsIntact());
  }
}

}  // namespace
