/*
 * Checks a fixed-point natural logarithm of 32-bit integers, delivered as 16-bit values scaled by
 * 2^-scale. For scales -14 to -1 a scalar model rebuilds the expected bits: each input is split
 * into mantissa and exponent, a quotient is formed alone or with a partner, and a polynomial turns
 * it into the result. Which of the two quotients applies depends on the source address, so the
 * model is given the real pointer of the call it judges. Other scales are compared with the long
 * double logarithm, and further tests cover warnings, argument errors and fixed values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "logarithm/logarithm.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

// The single-precision evaluation from its definition, element by element in scalar code.
struct Reduced {
  float m;
  int e;
};
// Splits a positive x into m * 2^e with m between about 0.707 and 1.414, which keeps the later
// quotient small. For x = 3 the float is 1.5 * 2, its fraction bits reach the threshold, and the
// result is m = 0.75, e = 2. Inputs above 2^24 may round in the float conversion: INT32_MAX
// becomes 2^31, so m = 1, e = 31. Callers must keep zero and negative values out.
Reduced reduce(int32_t x) {
  const uint32_t b = std::bit_cast<uint32_t>(static_cast<float>(x));
  const int q = static_cast<int32_t>((b & 0xff800000u) - 0x3f000000u) >> 23;
  const uint32_t t = b & 0x007fffffu;
  if (t < 0x003504f2u) return {std::bit_cast<float>(t | 0x3f800000u), q - 1};
  return {std::bit_cast<float>(t | 0x3f000000u), q};
}

// With z = (m - 1) / (m + 1), p * z approximates ln m and e * l adds the exponent's share, both
// already multiplied by 2^-scale. The order of the float operations is part of the expected
// result, since regrouping them can change the last bit. For x = 2 at scale -10, z is 0 and y is
// about 709.78, which rounds to 710.
int16_t evaluate(float z, int e, int scale) {
  const float k = std::bit_cast<float>(static_cast<uint32_t>(0x3f800000 - scale * (1 << 23)));
  const float l = k * std::bit_cast<float>(0x3f317218u);
  const float w = z * z;
  const float p = ((((std::bit_cast<float>(0x3e7353dau) * w + std::bit_cast<float>(0x3e920ccau)) * w +
                     std::bit_cast<float>(0x3ecccd95u)) *
                        w +
                    std::bit_cast<float>(0x3f2aaaaau)) *
                       w +
                   2.0f);
  const float y = p * (z * k) + static_cast<float>(e) * l;
  const double r = std::nearbyint(static_cast<double>(y));
  return static_cast<int16_t>(r > 32767 ? 32767 : (r < -32768 ? -32768 : r));
}

// Expected results of the kernel's scales, -14 to -1: blocks of 256; in a block of 32 or more at a source address
// that is a multiple of 4, elements from the 16-byte boundary on go in groups of eight that pair i with i + 4.
std::vector<int16_t> expectedKernelLogs(const std::vector<int32_t>& x, uintptr_t address, int scale) {
  const int len = static_cast<int>(x.size());
  std::vector<int16_t> y(x.size());
  std::vector<bool> paired(x.size(), false);
  for (int start = 0; start < len; start += 256) {
    const int n = std::min(256, len - start);
    const uintptr_t p = address + 4 * static_cast<uintptr_t>(start);
    if (n < 32 || p % 4 != 0) continue;
    // Elements before the 16-byte boundary. If p % 16 is 4, head is 3, and a block of 32 gets
    // groups at 3, 11 and 19; elements 0 to 2 and 27 to 31 stay unpaired.
    const int head = static_cast<int>((16 - p % 16) % 16 / 4);
    for (int i = head; n - i >= 8; i += 8)
      for (int j = 0; j < 8; ++j) paired[start + i + j] = true;
  }
  for (int i = 0; i < len; ++i) {
    if (x[i] <= 0) {
      y[i] = -32768;
    } else if (!paired[i]) {
      const Reduced r = reduce(x[i]);
      y[i] = evaluate((r.m - 1.0f) / (r.m + 1.0f), r.e, scale);
    }
  }
  // The paired groups, runs of eight: lane i of a group shares its division with lane i + 4.
  for (int i = 0; i < len;) {
    if (!paired[i]) {
      ++i;
      continue;
    }
    for (int j = 0; j < 4; ++j) {
      const int a = i + j, b = i + j + 4;
      // A value of zero or less already has its result, but its lane still takes part in the
      // shared division, so 1 replaces it and gives the partner a factor of 2.
      const Reduced ra = reduce(x[a] > 0 ? x[a] : 1), rb = reduce(x[b] > 0 ? x[b] : 1);
      const float u = ra.m + 1.0f, v = rb.m + 1.0f;
      // One reciprocal of u * v serves both lanes. The extra roundings can make za differ slightly
      // from the direct quotient used for unpaired elements.
      const float rr = 1.0f / (u * v);
      const float za = ((ra.m - 1.0f) * v) * rr, zb = ((rb.m - 1.0f) * u) * rr;
      if (x[a] > 0) y[a] = evaluate(za, ra.e, scale);
      if (x[b] > 0) y[b] = evaluate(zb, rb.e, scale);
    }
    i += 8;
  }
  return y;
}

std::vector<int32_t> logInputs(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<int32_t> x(count);
  for (auto& e : x) {
    const int bits = 1 + static_cast<int>(gen() % 31);
    e = static_cast<int32_t>(gen() >> (32 - bits)) | 1;  // every magnitude from 1 up
  }
  return x;
}

TEST(Ln, KernelScalesFollowTheSinglePrecisionStepsOnEveryPath) {
  std::vector<int32_t> all = logInputs(4099, 1);
  // Every 97th element is made 0 at odd indices and negative at even ones. Index 97 holds the
  // first, a zero, so shorter lengths expect no warning.
  for (size_t i = 97; i < all.size(); i += 97) all[i] = i % 2 ? 0 : -static_cast<int32_t>(i);
  for (const auto& v : ZVKS_VARIANTS(zvksLn_32s16s_Sfs)) {
    if (!v.runnable) continue;
    for (int len : zvks_test::sweepLengths()) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        // Cycles through -14 to -1 as length and offset change.
        const int scale = -1 - (len + static_cast<int>(offset)) % 14;
        const std::vector<int32_t> x(all.begin(), all.begin() + len);
        Guarded<int32_t> src(x, offset);
        Guarded<int16_t> dst(len, (offset + 2) % 32);
        ZvksStatus warning = zvksStsOk;
        for (int32_t e : x)
          if (e <= 0 && warning == zvksStsOk) warning = e == 0 ? zvksStsLnZeroWarn : zvksStsLnNegativeWarn;
        ASSERT_EQ(v.fn(src.data(), dst.data(), len, scale), warning);
        ASSERT_TRUE(dst.guardsIntact());
        const std::vector<int16_t> expected = expectedKernelLogs(x, reinterpret_cast<uintptr_t>(src.data()), scale);
        ASSERT_EQ(dst.values(), expected) << v.level << " len " << len << " offset " << offset << " scale " << scale;
      }
    }
  }
}

// Ideal rounding alone costs up to 0.5, which leaves 0.01 for the single-precision error.
TEST(Ln, AtScaleMinus10EveryResultIsWithin051OfTheTrueValue) {
  const std::vector<int32_t> x = logInputs(100000, 2);
  std::vector<int16_t> y(x.size());
  ASSERT_EQ(zvksLn_32s16s_Sfs(x.data(), y.data(), static_cast<int>(x.size()), -10), zvksStsOk);
  for (size_t i = 0; i < x.size(); ++i)
    ASSERT_LE(std::fabs(static_cast<long double>(y[i]) - std::log(static_cast<long double>(x[i])) * 1024), 0.51L)
        << x[i];
}

// At positive scales the logarithm is rounded to an integer first and then shifted down: ln 3
// gives 1, and 1 >> 1 is 0. At -14, ln 8 * 16384 exceeds 32767 and saturates.
TEST(Ln, PinnedValues) {
  struct Case {
    int scale;
    int32_t x;
    int16_t y;
  };
  const Case cases[] = {
      {-10, 1, 0},         {-10, 2, 710},           {-10, 3, 1125},      {-10, 10, 2358},     {-10, 1000, 7074},
      {-10, 65536, 11357}, {-10, INT32_MAX, 22003}, {-10, 3647, 8398},   {-10, 74551, 11489}, {-14, 4, 22713},
      {-14, 7, 31882},     {-14, 8, 32767},         {-1, INT32_MAX, 43}, {-15, 1, 0},         {-15, 2, 22713},
      {-15, 3, 32767},     {-16, 2, 32767},         {0, 4, 1},           {0, 5, 2},           {0, 665, 6},
      {0, 666, 7},         {0, INT32_MAX, 21},      {1, 3, 0},           {1, 5, 1},           {5, INT32_MAX, 0},
      {31, 1000, 0},       {32, INT32_MAX, 0},      {INT32_MAX, 9, 0}};
  for (const Case& c : cases) {
    int16_t y = -1;
    EXPECT_EQ(zvksLn_32s16s_Sfs(&c.x, &y, 1, c.scale), zvksStsOk);
    EXPECT_EQ(y, c.y) << c.x << " at " << c.scale;
  }
}

// Elements i and i + 4 of an aligned group of eight share one division, so a partner can move the last unit.
TEST(Ln, APartnerFourPlacesAwayDecidesTheLastUnit) {
  for (int32_t partner : {2, 74551}) {
    std::vector<int32_t> x(32, 1000);
    // ln 74551 * 1024 lies very close to 11488.5, so a tiny change in the quotient flips the
    // rounding.
    x[0] = 74551;
    x[4] = partner;
    Guarded<int32_t> src(x, 0);
    std::vector<int16_t> y(32);
    ASSERT_EQ(zvksLn_32s16s_Sfs(src.data(), y.data(), 32, -10), zvksStsOk);
    EXPECT_EQ(y[0], partner == 2 ? 11488 : 11489);
    EXPECT_EQ(y[4], partner == 2 ? 710 : 11489);
  }
}

TEST(Ln, TheFirstElementOfZeroOrLessSetsTheWarning) {
  for (int scale : {-20, -10, 0, 3}) {
    const std::vector<int32_t> a = {5, 0, -3}, b = {5, -3, 0};
    std::vector<int16_t> y(3);
    EXPECT_EQ(zvksLn_32s16s_Sfs(a.data(), y.data(), 3, scale), zvksStsLnZeroWarn) << scale;
    EXPECT_EQ(y[1], -32768);
    EXPECT_EQ(y[2], -32768);
    EXPECT_EQ(zvksLn_32s16s_Sfs(b.data(), y.data(), 3, scale), zvksStsLnNegativeWarn) << scale;
    int16_t one;
    const int32_t lowest = INT32_MIN;
    EXPECT_EQ(zvksLn_32s16s_Sfs(&lowest, &one, 1, scale), zvksStsLnNegativeWarn);
    EXPECT_EQ(one, -32768);
  }
  std::vector<int32_t> x = logInputs(600, 3);
  // Index 300 falls in the second block of 256 and index 10 in the first, so the warning must
  // follow element order across blocks.
  x[300] = -1;
  std::vector<int16_t> y(600);
  EXPECT_EQ(zvksLn_32s16s_Sfs(x.data(), y.data(), 600, -10), zvksStsLnNegativeWarn);
  x[10] = 0;
  EXPECT_EQ(zvksLn_32s16s_Sfs(x.data(), y.data(), 600, -10), zvksStsLnZeroWarn);
  EXPECT_EQ(y[10], -32768);
  EXPECT_EQ(y[300], -32768);
  EXPECT_EQ(y[5], static_cast<int16_t>(std::lround(std::log(static_cast<double>(x[5])) * 1024)));
}

TEST(Ln, ScalesOutsideTheKernelGiveRoundedValues) {
  const std::vector<int32_t> x = logInputs(3000, 4);
  for (int scale : {INT32_MIN, -40, -16, -15, 0, 1, 2, 4, 5, 31, 32, INT32_MAX}) {
    std::vector<int16_t> y(x.size());
    ASSERT_EQ(zvksLn_32s16s_Sfs(x.data(), y.data(), static_cast<int>(x.size()), scale), zvksStsOk);
    for (size_t i = 0; i < x.size(); ++i) {
      const long double ln = std::log(static_cast<long double>(x[i]));
      long double expected;
      if (scale < 0) {
        expected = std::min(32767.0L, std::roundl(std::ldexp(ln, -scale > 64 ? 64 : -scale)));
      } else {
        const long k = std::lroundl(ln);
        // The rounded logarithm is at most 21, so a shift by 4 can still leave 1 while 5 or more
        // gives 0. Shifts of 32 and up are handled apart because they may exceed the width of
        // long.
        expected = scale >= 32 ? 0 : static_cast<long double>(k >> scale);
      }
      ASSERT_EQ(y[i], static_cast<int16_t>(expected)) << x[i] << " at " << scale;
    }
  }
}

TEST(Ln, ErrorsComeFirstAndWriteNothing) {
  const int32_t x[2] = {1, 2};
  Guarded<int16_t> dst(2);
  // Both arguments are bad here, which fixes that the null pointer is reported before the length.
  EXPECT_EQ(zvksLn_32s16s_Sfs(nullptr, dst.data(), 0, -10), zvksStsNullPointerErr);
  EXPECT_EQ(zvksLn_32s16s_Sfs(x, nullptr, 2, -10), zvksStsNullPointerErr);
  EXPECT_EQ(zvksLn_32s16s_Sfs(x, dst.data(), 0, -10), zvksStsLengthErr);
  EXPECT_EQ(zvksLn_32s16s_Sfs(x, dst.data(), -1, -10), zvksStsLengthErr);
  EXPECT_TRUE(dst.untouched());
}

}  // namespace
