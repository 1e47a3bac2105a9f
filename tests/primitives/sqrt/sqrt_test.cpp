/*
 * Checks the scaled square root from 32-bit to 16-bit integers, through each runnable variant and
 * through the public function, against an exactly rounded reference. The sweeps feed inputs chosen
 * around rounding and overflow boundaries and compare every output element, while the expected
 * status or return value is worked out from the signs of the same inputs. Negative elements yield
 * 0 and a warning, and argument errors must leave the destination untouched. The remaining tests
 * fix individual results, vary length and placement between guards, and compare a run under a
 * two-thread setting with one outside it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "primitives/parallel/thread_count_scope.h"
#include "primitives/sqrt/exact_root.h"
#include "sqrt/sqrt.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::exactRoot;
using zvks_test::Guarded;

// Outside -14 to 16 the result no longer depends on which positive x is given. At -15 even x = 1
// gives 2^15, past the 16-bit maximum; at 17 even INT32_MAX gives about 0.35, which rounds to 0.
// At 16 it gives about 0.71, so that scale still needs the exact root.
int16_t expectedRoot(int32_t x, int scale) {
  if (x <= 0) return 0;
  if (scale < -14) return 32767;
  if (scale > 16) return 0;
  return exactRoot(static_cast<uint64_t>(x), scale);
}

// Random values of both signs, and for the scale's rounding the values next to every kind of boundary: squares,
// midpoints (exact halves at positive scales), and the largest values that scale up in integers.
std::vector<int32_t> rootInputs(int scale, uint32_t seed) {
  std::vector<int32_t> values = zvks_test::boundaryValues<int32_t>(2000, seed);
  // Keeps the shift 2 * s - 2 between 0 and 30, whatever scale is passed, including the extreme
  // ones.
  const int s = scale < 1 ? 1 : (scale > 16 ? 16 : scale);
  for (int64_t m : {0, 1, 2, 3, 7, 100, 181, 4095, 23169, 23170, 32766, 32767, 46340}) {
    // The middle term is (m + 1/2)^2 * 4^s, the x whose scaled root is exactly halfway: m = 1 and
    // s = 1 give 9, with root 1.5. The products need 64 bits; the largest, 92681^2 shifted by 30,
    // still lies just below 2^63.
    for (int64_t base : {m * m, (2 * m + 1) * (2 * m + 1) << (2 * s - 2), m * m << (2 * s)}) {
      for (int64_t d = -1; d <= 1; ++d) {
        const int64_t v = base + d;
        if (v >= 0 && v <= INT32_MAX) values.push_back(static_cast<int32_t>(v));
      }
    }
  }
  // Every small value, and values that stay inside the integer range when a negative scale multiplies them.
  for (int32_t x = 0; x <= 3000; ++x) values.push_back(x);
  // Below this limit, x * 4^-scale still fits in 32 signed bits. At -14 the limit is 7, so the
  // remainder in the next line is never taken by zero.
  const int32_t limit = scale < 0 && scale >= -14 ? INT32_MAX >> (-2 * scale) : INT32_MAX;
  // Masking clears the sign bit instead of negating, which would overflow for INT32_MIN, and keeps
  // the remainder nonnegative.
  for (int32_t x : zvks_test::boundaryValues<int32_t>(2000, seed + 1)) values.push_back((x & INT32_MAX) % limit);
  for (int k = 1; k <= 14; ++k) {
    // The last x that can be multiplied by 4^k in 32 signed bits, then the first that cannot: 7
    // and 8 for k = 14.
    values.push_back(INT32_MAX >> (2 * k));
    values.push_back((INT32_MAX >> (2 * k)) + 1);
  }
  return values;
}

TEST(Sqrt, EveryVariantGivesTheExactlyRoundedRootAtEveryScale) {
  for (const auto& v : ZVKS_VARIANTS(zvksSqrt_32s16s_Sfs)) {
    if (!v.runnable) continue;
    for (int scale :
         {INT32_MIN, -40, -16, -15, -14, -13, -8, -3, -2, -1, 0, 1, 2, 3, 7, 12, 15, 16, 17, 18, 31, INT32_MAX}) {
      SCOPED_TRACE(testing::Message() << v.level << " scale " << scale);
      const std::vector<int32_t> x = rootInputs(scale, static_cast<uint32_t>(scale) + 7u);
      // No expected root is negative, so an element the kernel skipped keeps its -1 and fails the
      // comparison.
      std::vector<int16_t> y(x.size(), -1);
      bool negative = false;
      for (int32_t e : x) negative |= e < 0;
      ASSERT_EQ(v.fn(x.data(), y.data(), static_cast<int>(x.size()), scale),
                negative ? zvksStsSqrtNegativeWarn : zvksStsOk);
      for (size_t i = 0; i < x.size(); ++i) ASSERT_EQ(y[i], expectedRoot(x[i], scale)) << "x = " << x[i];
    }
  }
}

TEST(Sqrt, PinnedValues) {
  struct Case {
    int scale;
    int32_t x;
    int16_t root;
  };
  // 32767^2 + 32768 is the first value whose root rounds to 32768, so it must saturate. At scale
  // 16, 2^30 gives exactly 0.5 and ties to 0, while one more gives 1. At -14, x = 3 gives 28377.9
  // and x = 4 gives 32768, held at 32767.
  const Case cases[] = {{0, 2, 1},
                        {0, 3, 2},
                        {0, 6, 2},
                        {0, 7, 3},
                        {0, INT32_MAX, 32767},
                        {0, 32767 * 32767 + 32768, 32767},
                        {1, 1, 0},
                        {1, 9, 2},
                        {1, 25, 2},
                        {1, INT32_MAX, 23170},
                        {16, 1 << 30, 0},
                        {16, (1 << 30) + 1, 1},
                        {16, INT32_MAX, 1},
                        {-1, 7, 5},
                        {-1, (1 << 29) - 1, 32767},
                        {-14, 1, 16384},
                        {-14, 3, 28378},
                        {-14, 4, 32767},
                        {-15, 1, 32767},
                        {17, INT32_MAX, 0},
                        {5, -1, 0},
                        {-3, INT32_MIN, 0}};
  for (const Case& c : cases) {
    int16_t y = -7;
    const ZvksStatus expected = c.x < 0 ? zvksStsSqrtNegativeWarn : zvksStsOk;
    EXPECT_EQ(zvksSqrt_32s16s_Sfs(&c.x, &y, 1, c.scale), expected) << c.x << " at " << c.scale;
    EXPECT_EQ(y, c.root) << c.x << " at " << c.scale;
  }
}

TEST(Sqrt, AnyLengthAndAlignmentWritesExactlyItsElements) {
  const std::vector<int32_t> all = zvks_test::boundaryValues<int32_t>(4099, 3);
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_32s16s)) {
    if (!v.runnable) continue;
    for (int len : zvks_test::sweepLengths()) {
      for (size_t offset : zvks_test::sweepOffsets()) {
        const std::vector<int32_t> x(all.begin(), all.begin() + len);
        Guarded<int32_t> src(x, offset);
        Guarded<int16_t> dst(static_cast<size_t>(len), offset * 3 % 16);
        bool negative = false;
        for (int32_t e : x) negative |= e < 0;
        // The scale follows from the length, so one sweep covers both scaling down and scaling up.
        const int scale = len % 3 == 0 ? 1 : -2;
        EXPECT_EQ(v.fn(src.data(), dst.data(), len, scale) != 0, negative);
        ASSERT_TRUE(dst.guardsIntact()) << v.level << " len " << len << " offset " << offset;
        for (int i = 0; i < len; ++i) ASSERT_EQ(dst.at(i), expectedRoot(x[i], scale)) << v.level << " " << i;
      }
    }
  }
}

TEST(Sqrt, ErrorsComeFirstAndWriteNothing) {
  const int32_t x[2] = {4, 9};
  Guarded<int16_t> dst(2);
  // Both the pointer and the length are invalid here, which pins the order: the null pointer is
  // reported first.
  EXPECT_EQ(zvksSqrt_32s16s_Sfs(nullptr, dst.data(), 0, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksSqrt_32s16s_Sfs(x, nullptr, 2, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksSqrt_32s16s_Sfs(x, dst.data(), 0, 0), zvksStsLengthErr);
  EXPECT_EQ(zvksSqrt_32s16s_Sfs(x, dst.data(), -1, 0), zvksStsLengthErr);
  EXPECT_TRUE(dst.untouched());
}

TEST(Sqrt, ALastNegativeElementWarnsAtEveryScaleCase) {
  // At -20 and 20 the value of a positive element no longer affects its result, yet the negative
  // one must still be noticed.
  for (int scale : {-20, 0, 3, 20}) {
    std::vector<int32_t> x(40, 1 << 20);
    x.back() = -5;
    std::vector<int16_t> y(x.size());
    EXPECT_EQ(zvksSqrt_32s16s_Sfs(x.data(), y.data(), 40, scale), zvksStsSqrtNegativeWarn) << scale;
    EXPECT_EQ(y.back(), 0);
  }
}

// The upper levels split long vectors over two threads when the library's count allows: the bits and the status
// are those of one thread, also when the only negative element lies in the second part.
TEST(Sqrt, TwoThreadsGiveTheBitsAndStatusOfOne) {
  std::vector<int32_t> x = zvks_test::boundaryValues<int32_t>(5001, 11);
  // -(e + 1) maps -1 to 0 and INT32_MIN to INT32_MAX without overflow, so the element set next is
  // the only negative one.
  for (auto& e : x) e = e < 0 ? -(e + 1) : e;
  x[4000] = -3;
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    std::vector<int16_t> one(x.size()), two(x.size());
    const ZvksStatus s1 = zvksSqrt_32s16s_Sfs(x.data(), one.data(), 5001, 1);
    ZvksStatus s2;
    {
      zvks_test::ThreadCountScope threads(2);
      s2 = zvksSqrt_32s16s_Sfs(x.data(), two.data(), 5001, 1);
    }
    EXPECT_EQ(s1, zvksStsSqrtNegativeWarn);
    EXPECT_EQ(s2, s1);
    EXPECT_EQ(two, one) << "slot " << slot.index;
  }
}

}  // namespace
