// Dot products: 16-bit by 16-bit exactly, 16-bit by 32-bit in ordered double lanes.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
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

int32_t saturate32(__int128 r) {
  return r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : static_cast<int32_t>(r));
}

// Round half to even of s * 2^-scale, saturated; scales above 31 act as 31 when `clampAt31`.
int32_t scaledExact(__int128 s, int scale, bool clampAt31) {
  if (clampAt31 && scale > 31) scale = 31;
  if (scale <= 0) {
    // Zero leaves here because the k >= 64 branch below looks only at the sign and would turn it
    // into INT32_MIN.
    if (s == 0) return 0;
    // Very negative scales are capped before negation, since -INT_MIN does not fit an int.
    const int k = scale < -70 ? 70 : -scale;
    // From 2^64 up, every nonzero s leaves the 32-bit range, so the sign alone decides; smaller
    // shifts keep these tests' sums inside 128 bits.
    return k >= 64 ? (s > 0 ? INT32_MAX : INT32_MIN) : saturate32(s * (static_cast<__int128>(1) << k));
  }
  // The sums built here stay below 2^57, so they round to 0 at such scales, and the shift below
  // never reaches the width of the type.
  if (scale >= 100) return 0;
  const __int128 d = static_cast<__int128>(1) << scale;
  __int128 r = s / d;
  // Division truncates toward zero, so a negative inexact quotient is lowered to the floor. For s
  // = -3 and scale 1, r goes from -1 to -2 and the remainder is 1.
  if (r * d > s) --r;
  const __int128 twice = 2 * (s - r * d);
  // A remainder of exactly half moves only an odd r: 3/2 goes from 1 to 2, while 5/2 stays at 2.
  if (twice > d || (twice == d && (r & 1))) ++r;
  return saturate32(r);
}

// One factor is widened before multiplying, so neither the products nor the sum can overflow. Only
// the first len elements are read, so b may be longer.
template <typename T2>
__int128 exactDot(const std::vector<int16_t>& a, const std::vector<T2>& b, int len) {
  __int128 s = 0;
  for (int i = 0; i < len; ++i) s += static_cast<__int128>(a[i]) * b[i];
  return s;
}

// The list straddles the limits the expectations use, 31 for the 16-bit product and -31 and 93 for
// the mixed one, and ends in the values that break a careless negation or shift.
const int kScales[] = {INT_MIN, -1000, -40, -31, -2, 0, 1, 11, 15, 30, 31, 40, 93, 1000, INT_MAX};

TEST(DotProduct, ErrorsComeInOrderAndWriteNothing) {
  const int16_t a[2] = {1, 2};
  const int32_t b[2] = {1, 2};
  for (const auto& v : ZVKS_VARIANTS(zvksDotProd_16s32s_Sfs)) {
    if (!v.runnable) continue;
    Guarded<int32_t> out(1, 1);
    EXPECT_EQ(v.fn(nullptr, a, 2, out.data(), 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(a, nullptr, 2, out.data(), 0), zvksStsNullPointerErr);
    // Both the length and the destination are bad here, and the pointer error must win.
    EXPECT_EQ(v.fn(a, a, 0, nullptr, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(a, a, 0, out.data(), 0), zvksStsLengthErr);
    EXPECT_TRUE(out.untouched());
  }
  for (const auto& v : ZVKS_VARIANTS(zvksDotProd_16s32s32s_Sfs)) {
    if (!v.runnable) continue;
    Guarded<int32_t> out(1, 1);
    EXPECT_EQ(v.fn(nullptr, b, 2, out.data(), 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(a, nullptr, 2, out.data(), 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(a, b, 0, nullptr, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(a, b, -5, out.data(), 0), zvksStsLengthErr);
    EXPECT_TRUE(out.untouched());
  }
}

TEST(DotProduct, Exact16BitProductsAtEveryPlacementAndScale) {
  const std::vector<int16_t> second = zvks_test::boundaryValues<int16_t>(1031, 3);
  std::vector<int16_t> extremes(1031, -32768);  // every pair sum 2^31: the lane that does not fit
  for (const auto& v : ZVKS_VARIANTS(zvksDotProd_16s32s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const std::vector<int16_t>& pool : {zvks_test::boundaryValues<int16_t>(1031, 4), extremes}) {
      zvks_test::forEachPlacement(
          pool, [&](const Guarded<int16_t>& src, const std::vector<int16_t>& values, int len, size_t offset) {
            // The second source holds exactly len elements and gets its own offset, so the two
            // need not share an alignment: offset 8 becomes 56 % 31 = 25.
            const Guarded<int16_t> other(std::vector<int16_t>(second.begin(), second.begin() + len), (offset * 7) % 31);
            for (int scale : kScales) {
              int32_t energy = 0, cross = 0;
              ASSERT_EQ(v.fn(src.data(), src.data(), len, &energy, scale), zvksStsOk);
              ASSERT_EQ(v.fn(src.data(), other.data(), len, &cross, scale), zvksStsOk);
              ASSERT_EQ(energy, scaledExact(exactDot(values, values, len), scale, true)) << len << " scale " << scale;
              ASSERT_EQ(cross, scaledExact(exactDot(values, second, len), scale, true)) << len << " scale " << scale;
            }
          });
    }
  }
  // 2^40 gives 512 at scale 31 and, held at 31, at scale 40 too.
  int32_t out = 0;
  // If the scale were not held at 31, 2^40 at scale 40 would give 1.
  ASSERT_EQ(zvksDotProd_16s32s_Sfs(extremes.data(), extremes.data(), 1024, &out, 40), zvksStsOk);
  EXPECT_EQ(out, 512);
}

// The defining order of the mixed dot product: the elements before pSrc1 reaches a 16-byte boundary (all of them
// when it is odd) into L0, then groups of eight into L0..L3 twice, the rest into L0, combined (L0+L2)+(L1+L3).
double orderedLaneSum(const int16_t* address, const std::vector<int16_t>& a, const std::vector<int32_t>& b, int n) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  // An address with remainder 6 modulo 16 is 10 bytes short of the boundary, so head is 5. With n
  // = 20, one group of eight follows and the last 7 elements go to L0.
  int head = (at & 1) ? n : static_cast<int>(((16 - at % 16) % 16) / 2);
  if (head > n) head = n;
  double lane[4] = {0, 0, 0, 0};
  int i = 0;
  // A 16-bit by 32-bit product needs at most 47 bits, so it is exact in a double; only the
  // additions can round, which is why their order matters.
  for (; i < head; ++i) lane[0] += static_cast<double>(a[i]) * b[i];
  for (; n - i >= 8; i += 8)
    for (int k = 0; k < 8; ++k) lane[k % 4] += static_cast<double>(a[i + k]) * b[i + k];
  for (; i < n; ++i) lane[0] += static_cast<double>(a[i]) * b[i];
  return (lane[0] + lane[2]) + (lane[1] + lane[3]);
}

int32_t mixedExpected(double sum, int scale) {
  // Holding the scale loses nothing: at -31 any nonzero integer sum already reaches a 32-bit
  // limit, and at 93 the sums used here round to 0.
  const int held = scale < -31 ? -31 : (scale > 93 ? 93 : scale);
  const double x = sum * std::ldexp(1.0, -held);
  // The range is tested before the cast because converting an out-of-range double to int32_t is
  // undefined.
  if (x > 2147483647.0) return INT32_MAX;
  if (x < -2147483648.0) return INT32_MIN;
  // nearbyint obeys the current rounding mode, so this helper must run under FE_TONEAREST to send
  // ties to even.
  return static_cast<int32_t>(std::nearbyint(x));
}

TEST(DotProduct, MixedProductsFollowTheirLaneOrder) {
  const std::vector<int32_t> second = zvks_test::boundaryValues<int32_t>(1031, 5);
  const std::vector<int16_t> first = zvks_test::boundaryValues<int16_t>(1031, 6);
  for (const auto& v : ZVKS_VARIANTS(zvksDotProd_16s32s32s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    zvks_test::forEachPlacement(
        first, [&](const Guarded<int16_t>& src, const std::vector<int16_t>& values, int len, size_t offset) {
          const Guarded<int32_t> other(std::vector<int32_t>(second.begin(), second.begin() + len), (offset * 5) % 29);
          // The sum depends on the real address of the source as well as its values, so it is
          // recomputed for each placement but shared by all scales.
          const double sum = orderedLaneSum(src.data(), values, second, len);
          for (int scale : kScales) {
            int32_t out = 0;
            ASSERT_EQ(v.fn(src.data(), other.data(), len, &out, scale), zvksStsOk);
            ASSERT_EQ(out, mixedExpected(sum, scale)) << len << " offset " << offset << " scale " << scale;
            // Up to 128 elements the double sum is exact.
            if (len <= 128) {
              // 128 products of at most 2^46 reach 2^53 at most, where doubles still hold every
              // integer, so lane order cannot matter. The scale is not held at 31 for this
              // function.
              ASSERT_EQ(out, scaledExact(exactDot(values, second, len), scale, false));
            }
          }
        });
  }
}

TEST(DotProduct, MixedProductRoundsToNearestInAnyCallerMode) {
  const int16_t a = 1;
  const int32_t three = 3;
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    int32_t out = 0;
    std::fesetround(FE_TOWARDZERO);
    const ZvksStatus status = zvksDotProd_16s32s32s_Sfs(&a, &three, 1, &out, 1);
    const int after = std::fegetround();
    // The default mode returns before any expectation runs, so the checks and later iterations do
    // not inherit truncation.
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(status, zvksStsOk);
    // 3 at scale 1 is 1.5, which truncation would make 1.
    EXPECT_EQ(out, 2);
    EXPECT_EQ(after, FE_TOWARDZERO);
    const int16_t two = 2;
    const int32_t big = INT32_MAX;
    ASSERT_EQ(zvksDotProd_16s32s32s_Sfs(&two, &big, 1, &out, 1), zvksStsOk);
    // 2 * INT32_MAX halved is INT32_MAX exactly, so the product must not be cut to 32 bits before
    // scaling.
    EXPECT_EQ(out, INT32_MAX);
    ASSERT_EQ(zvksDotProd_16s32s_Sfs(&two, &two, 1, &out, -2), zvksStsOk);
    EXPECT_EQ(out, 16);
  }
}

}  // namespace
