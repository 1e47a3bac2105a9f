// The power-law quantiser against |x|^(3/4) 2^(3 scaleIn / 4 - scaleOut).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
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
