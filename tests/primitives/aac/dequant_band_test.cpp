// The band dequantiser against floor(|q|^(4/3) 2^(e/4)).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "aac/dispatch_rows.h"
#include "support/guarded.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

// One band of every value from -8191 to 8191 (and beyond), with scalefactor sf and global offset 100.
std::vector<int32_t> dequantiseOneBand(decltype(&base_zvksDequantBand_16s32s) fn, const std::vector<int16_t>& q,
                                       int e) {
  std::vector<int32_t> out(q.size());
  // The global offset of 100 is subtracted from the scalefactor, which leaves e as the exponent in
  // quarter powers of two; e = 40 gives sf 140 and a gain of 2^10.
  const int16_t sf = int16_t(e + 100);
  const int32_t offsets[] = {0, int32_t(q.size())};
  // EXPECT and not ASSERT, because a fatal assertion can only return from a void function.
  EXPECT_EQ(fn(q.data(), out.data(), &sf, offsets, 100, 1, 1, 0), zvksStsOk);
  return out;
}

// Results are truncated toward zero, not rounded: 3^(4/3) = 4.33 gives 4, and 10 at e = -20 is
// 21.54 / 32 = 0.67 and gives 0. The pair 8191 and -8191 pins that the sign is applied to the
// truncated magnitude.
TEST(DequantBand, PinnedValues) {
  struct Case {
    int16_t q;
    int e;
    int32_t expected;
  };
  const Case cases[] = {
      {1, 0, 1},     {2, 0, 2},           {3, 0, 4},         {4, 0, 6},           {16, 0, 40},
      {100, 0, 464}, {1000, 0, 9999},     {8191, 0, 165113}, {-8191, 0, -165113}, {1, 40, 1024},
      {10, -20, 0},  {4, 104, 426114726},  // the table entry shifted left: 1 unit above the exact 426114725.6
  };
  for (const auto& v : ZVKS_VARIANTS(zvksDequantBand_16s32s)) {
    if (!v.runnable) continue;
    for (const Case& c : cases)
      EXPECT_EQ(dequantiseOneBand(v.fn, {c.q}, c.e)[0], c.expected) << v.level << " q " << c.q;
  }
}

// Exact up to the tables' rounding for small magnitudes, within 0.1 % plus truncation above; saturated where the
// result leaves 32 bits.
TEST(DequantBand, FollowsThePowerLaw) {
  std::vector<int16_t> q;
  for (int v = -8191; v <= 8191; ++v) q.push_back(int16_t(v));
  // -32768 is the one input whose magnitude does not fit in 16 bits, so a variant that negates
  // within int16_t fails here.
  for (int v : {16383, 16384, 20000, 32767, -32768}) q.push_back(int16_t(v));
  std::vector<long double> power(q.size());
  for (size_t i = 0; i < q.size(); ++i) power[i] = std::pow(std::fabs((long double)q[i]), 4.0L / 3.0L);
  for (const auto& v : ZVKS_VARIANTS(zvksDequantBand_16s32s)) {
    if (!v.runnable) continue;
    // A step of 3 passes through all four remainders of e modulo 4, so each fractional gain
    // 2^(r/4) is met with both negative and positive exponents.
    for (int e = -60; e <= 100; e += 3) {
      const std::vector<int32_t> out = dequantiseOneBand(v.fn, q, e);
      const long double gain = std::exp2(e / 4.0L);
      for (size_t i = 0; i < q.size(); ++i) {
        const long double exact = power[i] * gain;
        // Undoing the sign of q turns a result with the wrong sign into a negative magnitude,
        // which the first assertion below rejects.
        const long double magnitude = q[i] < 0 ? -(long double)out[i] : out[i];
        const long double expected = std::min(std::floor(exact), 2147483647.0L);
        ASSERT_GE(magnitude, 0);
        // The added 1.0 matters for small results, where 0.1 % is less than one unit; at 165113
        // the whole allowance is about 166.
        ASSERT_LE(std::fabs(magnitude - expected), 0.001L * expected + 1.0L) << v.level << " q " << q[i] << " e " << e;
      }
    }
  }
}

TEST(DequantBand, BandsByOffsetsAndMultiplier) {
  // Offsets in units of two lines: band 0 is lines 0..3, band 1 is empty, band 2 lines 4..5, band 3 lines 6..9.
  const std::vector<int16_t> q = {1, -2, 3, 4, 16, -16, 100, 1, 2, 3, 9, 9};
  // Less the global offset of 100, the exponents are 0, -100, 4 and -8, so the gains of the bands
  // that hold lines are 1, 2 and 1/4. Band 2 turns 16 into 40.3 * 2, truncated to 80; band 3 turns
  // 100 into 464.2 / 4, truncated to 116. The -100 belongs to the empty band and must affect no
  // line.
  const int16_t sf[] = {100, 0, 104, 92};
  const int32_t offsets[] = {0, 2, 2, 3, 5};
  for (const auto& v : ZVKS_VARIANTS(zvksDequantBand_16s32s)) {
    if (!v.runnable) continue;
    std::vector<int32_t> out(q.size(), 0x55555555);
    ASSERT_EQ(v.fn(q.data(), out.data(), sf, offsets, 100, 4, 2, 0), zvksStsOk);
    const std::vector<int32_t> expected = {1, -2, 4, 6, 80, -80, 116, 0, 0, 1, 0x55555555, 0x55555555};
    EXPECT_EQ(out, expected) << v.level;
  }
}

TEST(DequantBand, ChecksAndExtremeArguments) {
  const int16_t q[] = {5, -7000};
  const int16_t sf[] = {0};
  const int32_t offsets[] = {0, 2};
  for (const auto& v : ZVKS_VARIANTS(zvksDequantBand_16s32s)) {
    if (!v.runnable) continue;
    int32_t out[2] = {11, 11};
    EXPECT_EQ(v.fn(nullptr, out, sf, offsets, 0, 1, 1, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(q, nullptr, sf, offsets, 0, 1, 1, 0), zvksStsNullPointerErr);
    // The band count is negative as well, so this also pins that null pointers are checked before
    // lengths.
    EXPECT_EQ(v.fn(q, out, nullptr, offsets, 0, -1, 1, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(q, out, sf, nullptr, 0, 1, 1, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(q, out, sf, offsets, 0, -1, 1, 0), zvksStsLengthErr);
    EXPECT_EQ(v.fn(q, out, sf, offsets, 0, 1, -1, 0), zvksStsLengthErr);
    // Zero bands is a valid request that writes nothing, while a negative count is an error.
    EXPECT_EQ(v.fn(q, out, sf, offsets, 0, 0, 1, 0), zvksStsOk);
    EXPECT_EQ(out[0], 11);
    EXPECT_EQ(out[1], 11);
    // Exponents far beyond any encoder's, from every argument, saturate or vanish instead of wrapping.
    ASSERT_EQ(v.fn(q, out, sf, offsets, INT_MIN, 1, 1, 0), zvksStsOk);
    EXPECT_EQ(out[0], INT32_MAX);
    // Saturation is symmetric: the negative limit is -INT32_MAX and not INT32_MIN, as the sign is
    // put on a magnitude that was already clamped.
    EXPECT_EQ(out[1], -INT32_MAX);
    // The last argument lowers the exponent, so INT_MAX makes every value vanish and INT_MIN below
    // saturates it.
    ASSERT_EQ(v.fn(q, out, sf, offsets, 0, 1, 1, INT_MAX), zvksStsOk);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 0);
    ASSERT_EQ(v.fn(q, out, sf, offsets, 0, 1, 1, INT_MIN), zvksStsOk);
    EXPECT_EQ(out[0], INT32_MAX);
  }
}

TEST(DequantBand, AnyAddress) {
  std::vector<int16_t> values = {3, -200, 8000, 0, 17};
  for (size_t offset : zvks_test::sweepOffsets()) {
    // The four buffers get different offsets, so no two share an alignment that a vector loop
    // could rely on.
    zvks_test::Guarded<int16_t> q(values, offset);
    zvks_test::Guarded<int32_t> out(5, offset + 1);
    zvks_test::Guarded<int16_t> sf(std::vector<int16_t>{108}, offset + 3);
    zvks_test::Guarded<int32_t> offsets(std::vector<int32_t>{0, 5}, offset + 2);
    ASSERT_EQ(zvksDequantBand_16s32s(q.data(), out.data(), sf.data(), offsets.data(), 100, 1, 1, 0), zvksStsOk);
    EXPECT_TRUE(out.guardsIntact());
    EXPECT_EQ(out.at(0), 17);  // 3^(4/3) * 4
  }
}

}  // namespace
