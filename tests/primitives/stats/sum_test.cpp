// Sums of 16-bit and 32-bit vectors.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "placements.h"
#include "stats/stats.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

// The scale-factor rule on an exact sum: round half to even of s * 2^-scale, saturated to 32 bits.
int32_t scaled(__int128 s, int scale) {
  __int128 r;
  if (scale <= 0) {
    // A zero sum must not reach the k >= 64 test, whose sign check would turn it into INT32_MIN.
    if (s == 0) return 0;
    const int k = scale < -100 ? 100 : -scale;
    if (k >= 64) return s > 0 ? INT32_MAX : INT32_MIN;
    // The sums compared here are below 2^42 and k is at most 63, so the product stays below 2^105
    // and fits in 128 bits.
    r = s * (static_cast<__int128>(1) << k);
  } else if (scale >= 100) {
    r = 0;
  } else {
    const __int128 d = static_cast<__int128>(1) << scale;
    // The quotient is brought down to the floor before rounding, so ties work alike for both
    // signs. For s = 6 and scale 2, r = 1 with remainder 2 is a tie and odd, so it becomes 2; for
    // s = 10, r = 2 is even and stays.
    r = s / d;
    if (r * d > s) --r;
    const __int128 twice = 2 * (s - r * d);
    if (twice > d || (twice == d && (r & 1))) ++r;
  }
  return r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : static_cast<int32_t>(r));
}

template <typename T>
__int128 exactSum(const std::vector<T>& v) {
  __int128 s = 0;
  for (T x : v) s += x;
  return s;
}

// At -31 a sum of 1 saturates to INT32_MAX while -1 gives exactly INT32_MIN. From 62 up the sums
// of these pools round to 0.
const int kScales[] = {INT_MIN, -2000, -40, -31, -3, 0, 1, 2, 13, 31, 40, 62, 63, 1022, 1023, INT_MAX};

TEST(Sum, ErrorsComeInOrderAndWriteNothing) {
  const int16_t s16[2] = {1, 2};
  const int32_t s32[2] = {1, 2};
  for (const auto& v : ZVKS_VARIANTS(zvksSum_16s32s_Sfs)) {
    if (!v.runnable) continue;
    // A new output for each variant keeps a stray write from being blamed on the next one.
    Guarded<int32_t> out(1, 3);
    EXPECT_EQ(v.fn(nullptr, 2, out.data(), 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(s16, 0, nullptr, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(s16, 0, out.data(), 0), zvksStsLengthErr);
    EXPECT_TRUE(out.untouched());
  }
  for (const auto& v : ZVKS_VARIANTS(zvksSum_32s_Sfs)) {
    if (!v.runnable) continue;
    Guarded<int32_t> out(1, 3);
    EXPECT_EQ(v.fn(nullptr, 2, out.data(), 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(s32, 0, nullptr, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(s32, -1, out.data(), 0), zvksStsLengthErr);
    EXPECT_TRUE(out.untouched());
  }
}

TEST(Sum, EveryVariantIsExactAtEveryPlacementAndScale) {
  const std::vector<int16_t> pool16 = zvks_test::boundaryValues<int16_t>(1031, 1);
  const std::vector<int32_t> pool32 = zvks_test::boundaryValues<int32_t>(1031, 2);
  for (const auto& v : ZVKS_VARIANTS(zvksSum_16s32s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    zvks_test::forEachPlacement(pool16, [&](const Guarded<int16_t>& src, const std::vector<int16_t>& values, int len,
                                            size_t offset) {
      // Each scale reuses the same source, so a call that wrote to its input would spoil the
      // results that follow.
      for (int scale : kScales) {
        int32_t out = 0;
        ASSERT_EQ(v.fn(src.data(), len, &out, scale), zvksStsOk);
        ASSERT_EQ(out, scaled(exactSum(values), scale)) << "len " << len << " offset " << offset << " scale " << scale;
      }
    });
  }
  for (const auto& v : ZVKS_VARIANTS(zvksSum_32s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    zvks_test::forEachPlacement(pool32, [&](const Guarded<int32_t>& src, const std::vector<int32_t>& values, int len,
                                            size_t offset) {
      for (int scale : kScales) {
        int32_t out = 0;
        ASSERT_EQ(v.fn(src.data(), len, &out, scale), zvksStsOk);
        ASSERT_EQ(out, scaled(exactSum(values), scale)) << "len " << len << " offset " << offset << " scale " << scale;
      }
    });
  }
}

// Long vectors cross the points where 16-bit partial sums are widened.
TEST(Sum, LongVectorsAndPinnedResults) {
  const std::vector<int16_t> top(70000, 32767);
  const std::vector<int16_t> bottom(65537, -32768);
  int32_t out = 0;
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    SCOPED_TRACE(slot.index);
    // 70000 * 32767 = 2293690000 is above INT32_MAX and saturates at scale 0. At scale 1 its half,
    // 1146845000, fits, so the total must be kept whole until after scaling.
    ASSERT_EQ(zvksSum_16s32s_Sfs(top.data(), 70000, &out, 0), zvksStsOk);
    EXPECT_EQ(out, INT32_MAX);
    ASSERT_EQ(zvksSum_16s32s_Sfs(top.data(), 70000, &out, 1), zvksStsOk);
    EXPECT_EQ(out, 1146845000);
    // 65536 * -32768 is exactly -2^31, the lowest result that needs no saturation.
    ASSERT_EQ(zvksSum_16s32s_Sfs(bottom.data(), 65536, &out, 0), zvksStsOk);
    EXPECT_EQ(out, INT32_MIN);
    // The length is 2 * 65536 + 3, which leaves a short rest after two full runs of 65536.
    const std::vector<int16_t> odd(131075, -3);
    ASSERT_EQ(zvksSum_16s32s_Sfs(odd.data(), 131075, &out, 0), zvksStsOk);
    EXPECT_EQ(out, -393225);
    const int32_t big[2] = {INT32_MAX, INT32_MAX};
    ASSERT_EQ(zvksSum_32s_Sfs(big, 2, &out, 1), zvksStsOk);
    EXPECT_EQ(out, INT32_MAX);
    const int32_t minusSeven = -7;
    // -3.5 is a tie and goes to the even -4; truncation would give -3.
    ASSERT_EQ(zvksSum_32s_Sfs(&minusSeven, 1, &out, 1), zvksStsOk);
    EXPECT_EQ(out, -4);
    const int16_t zero = 0;
    // 2^2000 is infinite as a double, and zero times infinity is NaN, so a zero sum needs its own
    // care.
    ASSERT_EQ(zvksSum_16s32s_Sfs(&zero, 1, &out, -2000), zvksStsOk);
    EXPECT_EQ(out, 0);
  }
}

}  // namespace
