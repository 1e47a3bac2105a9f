// The spreading function against the level formula of psychoacoustic model 2.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "aac/dispatch_rows.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

// 32768 * 10^(L/10) held at 32767, 0 outside the distances -6..12, for bark values times 2^shift.
long double formula(int barkFrom, int barkTo, int shift) {
  // Barks, not table units: at shift -10 a difference of 1024 is one bark.
  const long double delta = (long double)(barkTo - barkFrom) * std::exp2((long double)shift);
  // Upward distances are stretched twice as much as downward ones: a delta of 1 gives x = 3, a
  // delta of -1 gives x = -1.5. The window -6..12 is thus 4 barks wide on either side.
  const long double x = barkTo >= barkFrom ? 3 * delta : 1.5L * delta;
  if (x > 12 || x < -6) return 0;
  const long double u = x - 0.5L;
  const long double w = x + 0.474343L;
  // The min term counts just for x between 0.5 and 2.5 and is lowest, -8, at x = 1.5. At x = 3 it
  // is 0 and the level is about -21.4, which gives the pinned 237.
  const long double level = 8 * std::min(u * u - 2 * u, 0.0L) + 15.811389L + 7.5L * w - 17.5L * std::sqrt(1 + w * w);
  return std::min(32767.0L, 32768 * std::pow(10.0L, level / 10));
}

TEST(SpreadingFunction, PinnedValues) {
  struct Case {
    int16_t from, to;
    uint16_t expected;
  };
  const Case cases[] = {{700, 700, 32767}, {0, 1024, 237}, {1024, 0, 661}, {0, 500, 858}, {0, 2048, 0}, {5000, 0, 0}};
  for (const auto& v : ZVKS_VARIANTS(zvksSpreadingFunction_16u)) {
    if (!v.runnable) continue;
    for (const Case& c : cases) {
      // Two of the cases expect 0, so the start value must be something else to show that a zero
      // is really stored.
      uint16_t out = 12345;
      ASSERT_EQ(v.fn(c.from, c.to, -10, &out), zvksStsOk);
      EXPECT_EQ(out, c.expected) << v.level << " " << c.from << " -> " << c.to;
    }
  }
}

TEST(SpreadingFunction, FollowsTheFormulaWithin15Units) {
  for (const auto& v : ZVKS_VARIANTS(zvksSpreadingFunction_16u)) {
    if (!v.runnable) continue;
    for (int shift : {-10, -8, -12}) {
      for (int from = 0; from <= 25 * 1024; from += 397)
        for (int to = 0; to <= 25 * 1024; to += 61) {
          uint16_t out = 0;
          ASSERT_EQ(v.fn(int16_t(from), int16_t(to), shift, &out), zvksStsOk);
          const long double exact = formula(from, to, shift);
          // At the cut-offs the distance is rounded to Q23 first.
          ASSERT_LE(std::fabs(out - exact), 15.0L) << v.level << " " << from << " -> " << to << " shift " << shift;
        }
    }
  }
}

TEST(SpreadingFunction, ExtremeShiftsAndTheNullCheck) {
  uint16_t out = 0;
  // The distance here is 65535, which does not fit in 16 bits, before the largest possible shift
  // is applied to it.
  ASSERT_EQ(zvksSpreadingFunction_16u(-32768, 32767, INT_MAX, &out), zvksStsOk);
  EXPECT_EQ(out, 0);
  ASSERT_EQ(zvksSpreadingFunction_16u(32767, -32768, INT_MIN, &out), zvksStsOk);  // no distance left
  EXPECT_EQ(out, 32767);
  ASSERT_EQ(zvksSpreadingFunction_16u(0, 1, 30, &out), zvksStsOk);
  EXPECT_EQ(out, 0);
  for (const auto& v : ZVKS_VARIANTS(zvksSpreadingFunction_16u)) {
    if (v.runnable) {
      EXPECT_EQ(v.fn(0, 0, -10, nullptr), zvksStsNullPointerErr);
    }
  }
}

}  // namespace
