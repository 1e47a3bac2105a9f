// Integer narrowing: 32 to 16 bits with the scale-factor rule, and 64 to 32 bits rounding half away from zero.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "convert/convert.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/random.h"
#include "support/variants.h"
#include "sweep.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

// The comparison is made in 128 bits, so the cast sees only values already within lo and hi.
int64_t clampTo(__int128 v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : static_cast<int64_t>(v)); }

// floor(x / 2^s) and the remainder, in 128 bits.
__int128 floorDiv(__int128 x, int s) {
  const __int128 d = static_cast<__int128>(1) << s;
  __int128 q = x / d;
  // Integer division truncates toward zero, which is one too high for inexact negative values: -3
  // / 2 gives -1, and since -2 > -3 it is lowered to -2.
  if (q * d > x) --q;
  return q;
}

// The library's rule for this primitive: scales above 31 act as 31, otherwise the exact x * 2^-scale rounded half
// to even and saturated.
int16_t expected32s16s(int32_t x, int scale) {
  if (scale > 31) scale = 31;
  if (scale <= 0) {
    // The limit avoids negating INT_MIN and keeps the product within 2^71. A shift of 40 already
    // saturates any nonzero x, and 0 stays 0.
    const int k = scale < -40 ? 40 : -scale;
    return static_cast<int16_t>(clampTo(static_cast<__int128>(x) << k, INT16_MIN, INT16_MAX));
  }
  __int128 q = floorDiv(x, scale);
  const __int128 twiceRest = 2 * (x - (q << scale));
  const __int128 d = static_cast<__int128>(1) << scale;
  // The remainder is never negative, so one test serves both signs. At scale 1, -3 has q = -2 with
  // a tie and stays -2, while -1 has the odd q = -1 and goes up to 0.
  if (twiceRest > d || (twiceRest == d && (q & 1))) ++q;
  return static_cast<int16_t>(clampTo(q, INT16_MIN, INT16_MAX));
}

TEST(Convert32s16s, ErrorsComeInOrderAndWriteNothing) {
  Guarded<int32_t> src(std::vector<int32_t>{1, 2, 3, 4}, 0);
  for (const auto& v : ZVKS_VARIANTS(zvksConvert_32s16s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    Guarded<int16_t> dst(4, 2);
    EXPECT_EQ(v.fn(nullptr, dst.data(), 4, 0), zvksStsNullPointerErr);
    // Both arguments are bad here; the null pointer must be reported ahead of the length.
    EXPECT_EQ(v.fn(src.data(), nullptr, 0, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(src.data(), dst.data(), 0, 0), zvksStsLengthErr);
    EXPECT_EQ(v.fn(src.data(), dst.data(), -3, 5), zvksStsLengthErr);
    // Checked once after all the failing calls, so a write by any of them is caught.
    EXPECT_TRUE(dst.untouched());
    EXPECT_TRUE(dst.guardsIntact());
  }
}

TEST(Convert32s16s, PinnedCases) {
  struct Case {
    int32_t x;
    int scale;
    int16_t want;
  };
  // 2147450880 at scale 16 is 32767.5, which ties to 32768 and saturates. 2147483647 at scale 40
  // gives 1 because the scale acts as 31; a true division by 2^40 would give 0.
  const Case cases[] = {
      {70000, 0, 32767},
      {-70000, 0, -32768},
      {3, 1, 2},
      {5, 1, 2},
      {-3, 1, -2},
      {-1, 1, 0},
      {7, 2, 2},
      {-6, 2, -2},
      {2147450880, 16, 32767},
      {2147483647, 20, 2048},
      {1 << 30, 31, 0},
      {(1 << 30) + 1, 31, 1},
      {INT32_MIN, 31, -1},
      {2147483647, 40, 1},
      {16384, -1, 32767},
      {-16385, -1, -32768},
      {1, -15, 32767},
      {-1, -100, -32768},
      {0, INT_MIN, 0},
      {-1, INT_MIN, -32768},
      {INT32_MAX, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    int16_t out = 0;
    EXPECT_EQ(zvksConvert_32s16s_Sfs(&c.x, &out, 1, c.scale), zvksStsOk);
    EXPECT_EQ(out, c.want) << c.x << " scale " << c.scale;
  }
}

TEST(Convert32s16s, EveryVariantAndLevelMatchesTheExactRule) {
  const std::vector<int32_t> pool = zvks_test::boundaryValues<int32_t>(1027, 41);
  // 31, 32 and INT_MAX must agree, as scales above 31 act as 31; INT_MIN tests the other end,
  // where the scale cannot be negated.
  for (int scale : {INT_MIN, -100, -15, -7, -1, 0, 1, 2, 5, 15, 16, 20, 30, 31, 32, INT_MAX}) {
    SCOPED_TRACE(scale);
    for (const auto& v : ZVKS_VARIANTS(zvksConvert_32s16s_Sfs)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(v.level);
      zvks_test::sweepConversion<int32_t, int16_t>(
          pool, [&](const int32_t* s, int16_t* d, int n) { ASSERT_EQ(v.fn(s, d, n, scale), zvksStsOk); },
          [&](int32_t x) { return expected32s16s(x, scale); });
    }
  }
  // The loop above calls the variants directly; this one goes through the public function with a
  // LevelScope alive for each runnable slot.
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    int16_t out[3];
    // Halved, these are 2.5, -2.5 and a value far above the range, so they cover ties of both
    // signs and saturation.
    const int32_t in[3] = {5, -5, 2147483647};
    ASSERT_EQ(zvksConvert_32s16s_Sfs(in, out, 3, 1), zvksStsOk);
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], -2);
    EXPECT_EQ(out[2], 32767);
  }
}

// Rounds the magnitude and then restores the sign, which sends halves away from zero. The scale
// must be at least 0, as it is used directly as a shift count.
int32_t expected64s32s(int64_t x, int scale) {
  const __int128 d = static_cast<__int128>(1) << scale;
  // In 128 bits INT64_MIN can be negated, and doubling the magnitude on the next line cannot
  // overflow.
  const __int128 magnitude = x < 0 ? -static_cast<__int128>(x) : x;
  // Doubling both sides keeps the added half an integer: x = 3 at scale 1 gives (6 + 2) / 4 = 2,
  // where 1.5 rounds up.
  __int128 q = (2 * magnitude + d) / (2 * d);  // floor(|x| / d + 1/2)
  if (x < 0) q = -q;
  return static_cast<int32_t>(clampTo(q, INT32_MIN, INT32_MAX));
}

TEST(Convert64s32sAway, MatchesTheExactRule) {
  std::vector<int64_t> pool = zvks_test::boundaryValues<int64_t>(1027, 7);
  // Values around the rounding edges of the 32-bit range and small ties.
  const int64_t edges[] = {4294967295,
                           -4294967297,
                           -2147483648LL,
                           2147483648LL,
                           3,
                           -3,
                           1,
                           -1,
                           2,
                           -2,
                           5LL * (1LL << 32) + (1LL << 31),
                           -(5LL * (1LL << 32) + (1LL << 31))};
  // Placed at every third index, so that edge values sit among ordinary ones rather than side by
  // side.
  for (size_t i = 0; i < std::size(edges); ++i) pool[i * 3] = edges[i];
  for (int scale : {1, 2, 7, 31, 32}) {
    SCOPED_TRACE(scale);
    for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_64s32s_SfsAway)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(v.level);
      zvks_test::sweepConversion<int64_t, int32_t>(
          pool, [&](const int64_t* s, int32_t* d, int n) { v.fn(s, d, n, scale); },
          [&](int64_t x) { return expected64s32s(x, scale); });
      // Length 0 writes nothing.
      Guarded<int32_t> none(1, 4);
      v.fn(pool.data(), none.data(), 0, scale);
      EXPECT_TRUE(none.untouched());
    }
  }
  int32_t out = 0;
  // At scale 32 this is INT32_MAX + 1/2, which rounds up to 2^31; saturation must come after the
  // rounding, or the result would wrap to INT32_MIN.
  const int64_t top = (int64_t{INT32_MAX} << 32) + (int64_t{1} << 31);
  base_ownzvksConvert_64s32s_SfsAway(&top, &out, 1, 32);
  EXPECT_EQ(out, INT32_MAX);
}

}  // namespace
