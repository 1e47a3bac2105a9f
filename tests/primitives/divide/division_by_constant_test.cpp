/*
 * Checks two 16-bit divisions that involve a constant: elements over a constant with a
 * power-of-two scale, and a constant over each element. Results are compared with scalar
 * references, with tables of fixed results and, between one thread and two, with each other.
 * Variants called directly are tried one by one, while the tables and the thread test go through
 * the public entries inside a level scope for each slot. Expected values come from a saved copy of
 * the input, because the divisions may overwrite it.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "divide/divide.h"
#include "primitives/divide/exact_quotient.h"
#include "primitives/parallel/thread_count_scope.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::exactQuotient;
using zvks_test::Guarded;

// The reciprocal product of the division by a constant, from its definition: f = 2^-s / c in single precision,
// each element times f in single precision, rounded to nearest with ties to even and saturated.
int16_t reciprocalProduct(int16_t x, int16_t c, int scale) {
  // Above 15 nothing survives rounding: the largest case, 32768 / 1 at scale 16, is exactly 0.5
  // and goes to the even 0.
  if (scale > 15) return 0;
  // Below -30 any nonzero element saturates: the smallest quotient, 1 / 32768 at scale -31, is
  // already 65536. These two exits also keep 127 - scale from overflowing at INT32_MIN and hold
  // the exponent field between 112 and 157.
  if (scale < -30) return x == 0 ? 0 : ((x < 0) == (c < 0) ? 32767 : -32768);
  // The shifted integer is the bit pattern of 2^-scale: scale 1 gives exponent field 126, which is
  // 0.5. The constant must not be 0.
  const float f = std::bit_cast<float>(static_cast<uint32_t>(127 - scale) << 23) / static_cast<float>(c);
  const float p = static_cast<float>(x) * f;
  const double r = std::nearbyint(static_cast<double>(p));
  return static_cast<int16_t>(r > 32767 ? 32767 : (r < -32768 ? -32768 : r));
}

TEST(DivC16s, EveryVariantGivesTheReciprocalProductWithinOneOfTheQuotient) {
  const std::vector<int16_t> x0 = zvks_test::boundaryValues<int16_t>(2000, 21);
  const std::vector<int16_t> constants = zvks_test::boundaryValues<int16_t>(40, 22);
  for (const auto& v : ZVKS_VARIANTS(zvksDivCInplace_16s_Sfs)) {
    if (!v.runnable) continue;
    for (int16_t c : constants) {
      if (c == 0) continue;
      for (int scale : {INT32_MIN, -31, -30, -29, -16, -15, -1, 0, 1, 7, 15, 16, INT32_MAX}) {
        std::vector<int16_t> x = x0;
        ASSERT_EQ(v.fn(c, x.data(), static_cast<int>(x.size()), scale), zvksStsOk);
        for (size_t i = 0; i < x.size(); ++i) {
          ASSERT_EQ(x[i], reciprocalProduct(x0[i], c, scale))
              << v.level << " " << x0[i] << " / " << c << " at " << scale;
          // The exact reference gets a scale cut to 64 either way. That changes no answer, since
          // beyond 15 and -30 the result is already 0 or saturated.
          const int s = scale < -64 ? -64 : (scale > 64 ? 64 : scale);
          ASSERT_LE(std::abs(x[i] - exactQuotient<int16_t>(x0[i], c, s)), 1);
        }
      }
    }
  }
}

TEST(DivC16s, PinnedValues) {
  struct Case {
    int16_t c;
    int scale;
    std::vector<int16_t> in, out;
  };
  // Some rows hold the reciprocal product, not the rounded quotient. 91 / 14 is 6.5, which would
  // go to the even 6, but the single-precision reciprocal is slightly high and the result is 7.
  // 16384 * 32768 / 32767 is a little above 16384.5, yet the product comes out as exactly 16384.5
  // and goes to the even 16384.
  const Case cases[] = {{2, 0, {3, 5, 7, 1, -3, -1, -5}, {2, 2, 4, 0, -2, 0, -2}},
                        {-1, 0, {-32768, 32767}, {32767, -32767}},
                        {-1, -16, {-32768, 1, -1, 0}, {32767, -32768, 32767, 0}},
                        {-4, -14, {-32768}, {32767}},
                        {3, -1, {1}, {1}},
                        {3, 0, {5, 32767, -32768}, {2, 10922, -10923}},
                        {7, 1, {91}, {7}},
                        {1, 15, {16384, 16385, -16384, -32768, 32767}, {0, 1, 0, -1, 1}},
                        {32767, -15, {16384, 32767}, {16384, 32767}},
                        {32767, -30, {1, -1}, {32767, -32768}},
                        {1, -30, {5, -5, 0}, {32767, -32768, 0}},
                        {32767, 15, {32767, -32768}, {0, 0}},
                        {5, 16, {32767, -32768, 9}, {0, 0, 0}},
                        {7, -31, {3, -3, 0}, {32767, -32768, 0}},
                        {-7, -31, {3}, {-32768}}};
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    for (const Case& c : cases) {
      std::vector<int16_t> x = c.in;
      EXPECT_EQ(zvksDivCInplace_16s_Sfs(c.c, x.data(), static_cast<int>(x.size()), c.scale), zvksStsOk);
      EXPECT_EQ(x, c.out) << "constant " << c.c << " scale " << c.scale << " slot " << slot.index;
    }
  }
}

TEST(DivC16s, KernelsTakeAnyLengthAlignmentAndInPlaceUse) {
  const std::vector<int16_t> all = zvks_test::boundaryValues<int16_t>(4099, 23);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivC_16s)) {
    if (!v.runnable) continue;
    for (int len : zvks_test::sweepLengths()) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        const std::vector<int16_t> x(all.begin(), all.begin() + len);
        const int16_t c = len % 2 ? -3 : 1;
        const int scale = len % 3 ? -30 : 1;  // the confined and the unconfined product
        Guarded<int16_t> src(x, offset), out(len, (offset + 6) % 32);
        // Even offsets write over the source, odd ones into a second buffer at another offset. The
        // expected values come from x, which the call cannot touch.
        const bool inPlace = offset % 2 == 0;
        int16_t* dst = inPlace ? src.data() : out.data();
        v.fn(src.data(), c, dst, len, scale);
        ASSERT_TRUE(src.guardsIntact() && out.guardsIntact()) << v.level << " len " << len;
        for (int i = 0; i < len; ++i)
          ASSERT_EQ(inPlace ? src.at(i) : out.at(i), reciprocalProduct(x[i], c, scale)) << v.level << " i " << i;
      }
    }
  }
}

TEST(DivC16s, ErrorsComeFirstAndWriteNothing) {
  Guarded<int16_t> v(std::vector<int16_t>{4, 8}, 0);
  EXPECT_EQ(zvksDivCInplace_16s_Sfs(0, nullptr, 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDivCInplace_16s_Sfs(0, v.data(), 0, 0), zvksStsLengthErr);
  EXPECT_EQ(zvksDivCInplace_16s_Sfs(0, v.data(), 2, 0), zvksStsDivisorZeroErr);
  EXPECT_EQ(v.values(), (std::vector<int16_t>{4, 8}));
}

// ---- reverse division

// Whether element i of a call on `len` elements at `dst` lies in a block of eight rather than among the single
// elements: the blocks start where address bits 1 to 3 are clear.
bool inBlock(const void* dst, int len, int i) {
  // An address ending in 6 needs (16 - 6) / 2 = 5 single elements to reach a 16-byte boundary.
  // With len 20 one block of eight follows, elements 5 to 12, and 13 to 19 are single again. A
  // short call may end inside the head, hence the minimum.
  const unsigned misalignment = static_cast<unsigned>(reinterpret_cast<uintptr_t>(dst)) & 14u;
  const int head = std::min(len, misalignment == 0 ? 0 : static_cast<int>((16 - misalignment) / 2));
  const int blocks = (len - head) / 8;
  return i >= head && i < head + 8 * blocks;
}

// Use it with a nonzero c, as 0 / 0 gives 0 in PinnedValues and not 65535. The quotient is taken
// as int32_t because 65535 / 1 does not fit 16 signed bits.
uint16_t exactReverse(uint16_t c, uint16_t x) {
  if (x == 0) return 65535;
  return static_cast<uint16_t>(exactQuotient<int32_t>(c, x, 0));
}

TEST(DivCRev16u, RoundsToNearestWithExactHalvesToEvenOutsideBlocks) {
  std::vector<uint16_t> all;
  all.reserve(600);
  for (int x = 0; x < 600; ++x) all.push_back(static_cast<uint16_t>(x));
  for (uint16_t x : zvks_test::boundaryValues<uint16_t>(1500, 24)) all.push_back(x);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivCRev_16u)) {
    if (!v.runnable) continue;
    for (uint16_t c : {1, 2, 3, 255, 32767, 32768, 40000, 65535}) {
      for (size_t offset : {0, 2, 6, 14, 1}) {
        Guarded<uint16_t> x(all, offset);
        const int n = static_cast<int>(all.size());
        EXPECT_NE(v.fn(x.data(), c, x.data(), n), 0);  // all[0] is 0
        ASSERT_TRUE(x.guardsIntact());
        for (int i = 0; i < n; ++i) {
          const uint16_t expected = exactReverse(c, all[i]);
          // The quotient is an exact half when 2c / x is an odd integer: 3 / 2 gives 6 / 2 = 3.
          // The zero test must come first, or the remainder would divide by zero.
          const bool half = all[i] != 0 && (2 * c) % all[i] == 0 && (2 * c / all[i]) % 2 == 1;
          // At an exact half a block lane may be one off; single elements must match exactly.
          if (half && inBlock(x.data(), n, i))
            ASSERT_LE(std::abs(x.at(i) - expected), 1) << c << " / " << all[i];
          else
            ASSERT_EQ(x.at(i), expected) << v.level << " " << c << " / " << all[i] << " at " << i;
        }
      }
    }
  }
}

TEST(DivCRev16u, PinnedValues) {
  struct Case {
    uint16_t c;
    std::vector<uint16_t> in, out;
    ZvksStatus status;
  };
  // 32768 / 65535 is just above one half and gives 1. A zero element gives 65535 with a warning,
  // or 0 with the same warning when the constant is 0 too. No row has an exact half, so the
  // results do not depend on where blocks start.
  const Case cases[] = {
      {32768, {1, 2, 3, 65535, 32769, 0}, {32768, 16384, 10923, 1, 1, 65535}, zvksStsDivideByZeroWarn},
      {65535, {1, 3, 65535}, {65535, 21845, 1}, zvksStsOk},
      {1, {1, 3}, {1, 0}, zvksStsOk},
      {0, {0, 5}, {0, 0}, zvksStsDivideByZeroWarn},
      {0, {3, 5}, {0, 0}, zvksStsOk}};
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    for (const Case& c : cases) {
      std::vector<uint16_t> x = c.in;
      EXPECT_EQ(zvksDivCRevInplace_16u(c.c, x.data(), static_cast<int>(x.size())), c.status);
      EXPECT_EQ(x, c.out) << "constant " << c.c << " slot " << slot.index;
    }
  }
}

// 65535 / 2 is 32768 in every position, single element or block lane, at every alignment and length.
TEST(DivCRev16u, HalfOf65535IsAlways32768) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivCRev_16u)) {
    if (!v.runnable) continue;
    for (int len : {1, 7, 8, 9, 17, 40}) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        Guarded<uint16_t> x(std::vector<uint16_t>(len, 2), offset);
        EXPECT_EQ(v.fn(x.data(), 65535, x.data(), len), 0);
        // The exact value is 32767.5. RoundsToNearestWithExactHalvesToEvenOutsideBlocks would let
        // a block lane be one off here; this check does not.
        EXPECT_EQ(x.values(), std::vector<uint16_t>(len, 32768)) << v.level << " len " << len << " at " << offset;
        EXPECT_TRUE(x.guardsIntact());
      }
    }
  }
}

TEST(DivCRev16u, ErrorsComeFirstAndWriteNothing) {
  Guarded<uint16_t> v(std::vector<uint16_t>{4, 8}, 0);
  EXPECT_EQ(zvksDivCRevInplace_16u(0, nullptr, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksDivCRevInplace_16u(7, v.data(), 0), zvksStsLengthErr);
  EXPECT_EQ(zvksDivCRevInplace_16u(7, v.data(), -2), zvksStsLengthErr);
  EXPECT_EQ(v.values(), (std::vector<uint16_t>{4, 8}));
}

// Two threads move the split's boundary, and with it which elements are single: data without exact halves keeps
// every bit, with a zero element in the second part only or in none.
TEST(DivisionByConstant, TwoThreadsGiveTheBitsAndStatusOfOne) {
  std::vector<int16_t> x16 = zvks_test::boundaryValues<int16_t>(4097, 25);
  std::vector<uint16_t> x16u(4097);
  // An odd divisor times an odd number is never the even 2c, which is why no half arises. The
  // largest value is 8193.
  for (int i = 0; i < 4097; ++i) x16u[i] = static_cast<uint16_t>(2 * i + 1);  // odd divisors: no exact half
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    for (bool zero : {false, true}) {
      std::vector<uint16_t> r = x16u;
      if (zero) r[4000] = 0;
      std::vector<int16_t> a = x16, b = x16;
      std::vector<uint16_t> ra = r, rb = r;
      // The reference results must be taken before the thread scope below, which stays active
      // until the iteration ends.
      ASSERT_EQ(zvksDivCInplace_16s_Sfs(-7, a.data(), 4097, -3), zvksStsOk);
      const ZvksStatus s = zvksDivCRevInplace_16u(40001, ra.data(), 4097);
      zvks_test::ThreadCountScope threads(2);
      ASSERT_EQ(zvksDivCInplace_16s_Sfs(-7, b.data(), 4097, -3), zvksStsOk);
      EXPECT_EQ(zvksDivCRevInplace_16u(40001, rb.data(), 4097), s);
      EXPECT_EQ(s, zero ? zvksStsDivideByZeroWarn : zvksStsOk);
      EXPECT_EQ(b, a) << "slot " << slot.index;
      EXPECT_EQ(rb, ra) << "slot " << slot.index;
    }
  }
}

}  // namespace
