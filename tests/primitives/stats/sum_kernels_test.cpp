// Sum kernels of complex 16-bit, double and single-precision vectors.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "placements.h"
#include "stats/sum_kernels.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

// Takes 2 * n values and pairs neighbours, so element 3 is made of parts 6 and 7. Both parts thus
// meet the boundary values.
std::vector<Zvks16sc> complexPool(size_t n, uint32_t seed) {
  const std::vector<int16_t> parts = zvks_test::boundaryValues<int16_t>(2 * n, seed);
  std::vector<Zvks16sc> pool(n);
  for (size_t i = 0; i < n; ++i) pool[i] = {parts[2 * i], parts[2 * i + 1]};
  return pool;
}

// Small integers, whose sums every kernel must give exactly whatever its order of additions.
template <typename T>
std::vector<T> smallIntegers(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<T> v(n);
  // The values lie in -1000..1000, so 1031 of them sum to at most 1031000 in magnitude. That is
  // below 2^24, where float still holds each integer, so no partial sum rounds in any order.
  for (auto& x : v) x = static_cast<T>(static_cast<int>(gen() % 2001) - 1000);
  return v;
}

// Round half to even of s * 2^-scale, saturated to 32 bits, for any scale.
int32_t scaled(__int128 s, int scale) {
  // Zero has to leave first: at a scale of -64 or below the saturating branch would take it for a
  // negative sum and return INT32_MIN.
  if (s == 0) return 0;
  __int128 r;
  if (scale <= 0) {
    // The clamp comes before the negation because -INT_MIN overflows an int. It changes no result,
    // as any nonzero integer times 2^64 is already out of the 32-bit range.
    const int k = scale < -100 ? 100 : -scale;
    if (k >= 64) return s > 0 ? INT32_MAX : INT32_MIN;
    r = s * (static_cast<__int128>(1) << k);
  } else if (scale >= 100) {
    // The sums in these tests are around 2^31 at most, far less than half of 2^100, so they round
    // to 0.
    r = 0;
  } else {
    const __int128 d = static_cast<__int128>(1) << scale;
    // Division truncates toward zero, so a negative quotient is moved down to the floor and the
    // remainder is never negative. For s = -3 and scale 1, r goes from -1 to -2 with remainder 1:
    // a tie, and -2 is even, so it stays. For s = 5, r = 2 stays as well.
    r = s / d;
    if (r * d > s) --r;
    const __int128 twice = 2 * (s - r * d);
    if (twice > d || (twice == d && (r & 1))) ++r;
  }
  return r > INT32_MAX ? INT32_MAX : (r < INT32_MIN ? INT32_MIN : static_cast<int32_t>(r));
}

TEST(SumKernels, ComplexSixteenBitSumIsExactAndScalesEachPart) {
  const std::vector<Zvks16sc> pool = complexPool(1031, 21);
  for (const auto& v : ZVKS_VARIANTS(ownzvksSum_16sc64fc)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    zvks_test::forEachPlacement(
        pool, [&](const Guarded<Zvks16sc>& src, const std::vector<Zvks16sc>& values, int len, size_t offset) {
          __int128 re = 0, im = 0;
          for (const Zvks16sc& x : values) re += x.re, im += x.im;
          Zvks64fc sum{};
          v.fn(src.data(), &sum, len);
          // Exact equality is fair here: the sums stay far below 2^53, so the conversion of the
          // reference to double loses nothing.
          ASSERT_EQ(sum.re, static_cast<double>(re)) << len << " offset " << offset;
          ASSERT_EQ(sum.im, static_cast<double>(im)) << len << " offset " << offset;
        });
  }
  // Past the points where 32-bit partial sums must be widened.
  const std::vector<Zvks16sc> extreme(65537, Zvks16sc{-32768, 32767});
  Zvks64fc sum{};
  base_ownzvksSum_16sc64fc(extreme.data(), &sum, 65537);
  EXPECT_EQ(sum.re, -2147516416.0);
  EXPECT_EQ(sum.im, 2147450879.0);

  for (const auto& v : ZVKS_VARIANTS(ownzvksScale_64fc32sc_Sfs)) {
    if (!v.runnable) continue;
    // The list covers both ends of int and the limits of double: 2^2000 is beyond its range,
    // 2^-1022 is its smallest normal value and 2^-1023 is subnormal.
    for (int scale : {INT_MIN, -2000, -31, -3, 0, 1, 2, 31, 40, 1022, 1023, INT_MAX}) {
      // At scale 1 the small odd values are ties: 1 gives 0, 3 gives 2, 5 gives 2 and -7 gives -4.
      // The last value saturates at scale 0.
      for (int64_t re : {0LL, 1LL, 3LL, -3LL, 5LL, -7LL, 2147483647LL, -2147516416LL}) {
        // The imaginary part is made to differ from the real one, so that swapped parts show: 5
        // pairs with -1 and -7 with 4.
        const int64_t im = -re / 2 + 1;
        const Zvks64fc value{static_cast<double>(re), static_cast<double>(im)};
        Zvks32sc out{};
        v.fn(&value, &out, scale);
        ASSERT_EQ(out.re, scaled(re, scale)) << v.level << " scale " << scale;
        ASSERT_EQ(out.im, scaled(im, scale)) << v.level << " scale " << scale;
      }
    }
  }
}

// Every float sum at every placement of small integers: exact, whatever its order.
TEST(SumKernels, FloatSumsAreExactOnSmallIntegers) {
  const std::vector<double> d = smallIntegers<double>(1031, 22);
  const std::vector<float> f = smallIntegers<float>(1031, 23);
  std::vector<Zvks64fc> dc(1031);
  std::vector<Zvks32fc> fc(1031);
  for (size_t i = 0; i < dc.size(); ++i) {
    dc[i] = {d[i], -3 * d[(i + 1) % d.size()]};
    // The other part comes from a shifted element with its own factor, and the modulo wraps the
    // last elements round to the start. Even 1031 * 7000 = 7217000 stays below 2^24, so the float
    // sums remain exact.
    fc[i] = {f[i], 7 * f[(i + 3) % f.size()]};
  }
  // The reference adds in integers and so cannot round; the casts lose nothing because the inputs
  // are whole numbers.
  const auto realSum = [](const auto& values) {
    long long s = 0;
    for (auto x : values) s += static_cast<long long>(x);
    return static_cast<double>(s);
  };
  const auto complexSum = [](const auto& values) {
    long long re = 0, im = 0;
    for (auto x : values) re += static_cast<long long>(x.re), im += static_cast<long long>(x.im);
    return Zvks64fc{static_cast<double>(re), static_cast<double>(im)};
  };
  // One index k walks several variant tables together, and the runnable flag of the 64f table
  // decides for the rest. Entry k must therefore stand for the same level in each table.
  for (size_t k = 0; k < 5; ++k) {
    const char* level = ZVKS_VARIANTS(ownzvksSum_64f)[k].level;
    if (!ZVKS_VARIANTS(ownzvksSum_64f)[k].runnable) continue;
    SCOPED_TRACE(level);
    zvks_test::forEachPlacement(
        d, [&](const Guarded<double>& src, const std::vector<double>& values, int len, size_t offset) {
          double sum = 0;
          ZVKS_VARIANTS(ownzvksSum_64f)[k].fn(src.data(), len, &sum);
          ASSERT_EQ(sum, realSum(values)) << "64f " << len << " offset " << offset;
        });
    zvks_test::forEachPlacement(
        f, [&](const Guarded<float>& src, const std::vector<float>& values, int len, size_t offset) {
          double widened = 0, blocks = 0;
          ZVKS_VARIANTS(ownzvksSum_32f64f_Widen)[k].fn(src.data(), len, &widened);
          ZVKS_VARIANTS(ownzvksSum_32f64f_Blocks)[k].fn(src.data(), len, &blocks);
          ASSERT_EQ(widened, realSum(values)) << "32f widen " << len << " offset " << offset;
          ASSERT_EQ(blocks, realSum(values)) << "32f blocks " << len << " offset " << offset;
        });
    zvks_test::forEachPlacement(
        dc, [&](const Guarded<Zvks64fc>& src, const std::vector<Zvks64fc>& values, int len, size_t offset) {
          Zvks64fc sum{};
          ZVKS_VARIANTS(ownzvksSum_64fc)[k].fn(src.data(), len, &sum);
          const Zvks64fc want = complexSum(values);
          ASSERT_EQ(sum.re, want.re) << "64fc " << len << " offset " << offset;
          ASSERT_EQ(sum.im, want.im) << "64fc " << len << " offset " << offset;
        });
    zvks_test::forEachPlacement(
        fc, [&](const Guarded<Zvks32fc>& src, const std::vector<Zvks32fc>& values, int len, size_t offset) {
          Zvks64fc widened{}, blocks{};
          ZVKS_VARIANTS(ownzvksSum_32fc64fc_Widen)[k].fn(src.data(), len, &widened);
          ZVKS_VARIANTS(ownzvksSum_32fc64fc_Blocks)[k].fn(src.data(), len, &blocks);
          const Zvks64fc want = complexSum(values);
          ASSERT_EQ(widened.re, want.re) << "32fc widen " << len << " offset " << offset;
          ASSERT_EQ(widened.im, want.im) << "32fc widen " << len << " offset " << offset;
          ASSERT_EQ(blocks.re, want.re) << "32fc blocks " << len << " offset " << offset;
          ASSERT_EQ(blocks.im, want.im) << "32fc blocks " << len << " offset " << offset;
        });
  }
}

TEST(SumKernels, OrderOfAdditionsIsPinned) {
  // Lane 0 holds 1e16 + -1e16 and lane 1 holds 1 + 1; with the first element alone in lane 0 both ones are lost.
  const Guarded<double> aligned(std::vector<double>{1e16, 1, -1e16, 1}, 0);
  const Guarded<double> shifted(std::vector<double>{1e16, 1, -1e16, 1}, 8);
  // Doubles near 1e16 are 2 apart, so 1e16 + 1 is a tie that rounds back to 1e16. That is how a 1
  // added to the lane of 1e16 vanishes and the total becomes 0 instead of 2.
  double sum = -1;
  base_ownzvksSum_64f(aligned.data(), 4, &sum);
  EXPECT_EQ(sum, 2.0);
  base_ownzvksSum_64f(shifted.data(), 4, &sum);
  EXPECT_EQ(sum, 0.0);

  // Blocks of floats accumulate in single precision; widening keeps the double-precision sum.
  const Guarded<float> tenths(std::vector<float>(40000, 0.1f), 0);
  // The exact sum is about 4000.00006. The blocks are expected some 0.05 above it, with a
  // tolerance of 5e-4, so a kernel that widened each element would fail that check.
  double blocks = 0, widened = 0;
  base_ownzvksSum_32f64f_Blocks(tenths.data(), 40000, &blocks);
  base_ownzvksSum_32f64f_Widen(tenths.data(), 40000, &widened);
  EXPECT_NEAR(blocks, 4000.0509, 5e-4);
  EXPECT_NEAR(widened, 40000 * static_cast<double>(0.1f), 1e-9);

  // A lone element in the head, and an odd number of head floats, still give the parts in order.
  const Guarded<Zvks16sc> one(std::vector<Zvks16sc>{{3, -7}}, 2);
  Zvks64fc c{};
  base_ownzvksSum_16sc64fc(one.data(), &c, 1);
  EXPECT_EQ(c.re, 3.0);
  EXPECT_EQ(c.im, -7.0);
  const Guarded<Zvks32fc> pairs(std::vector<Zvks32fc>(5, Zvks32fc{1, 1000}), 4);
  // c still holds 3 and -7 from the call before, so these results also show that the kernel stores
  // its sum and does not add to c. Parts that differ by a factor of 1000 make a float in the wrong
  // lane plain to see.
  base_ownzvksSum_32fc64fc_Blocks(pairs.data(), 5, &c);
  EXPECT_EQ(c.re, 5.0);
  EXPECT_EQ(c.im, 5000.0);
  for (size_t offset : {0, 8}) {
    const Guarded<Zvks64fc> single(std::vector<Zvks64fc>{{-0.0, 2.5}}, offset);
    base_ownzvksSum_64fc(single.data(), 1, &c);
    EXPECT_EQ(c.im, 2.5);
    // The float sits at offset 4 or 12, never at a multiple of 8. Its value is exact in binary, so
    // both ways of adding must return it unchanged.
    const Guarded<float> lone(std::vector<float>{-1.25f}, offset + 4);
    base_ownzvksSum_32f64f_Widen(lone.data(), 1, &widened);
    base_ownzvksSum_32f64f_Blocks(lone.data(), 1, &blocks);
    EXPECT_EQ(widened, -1.25);
    EXPECT_EQ(blocks, -1.25);
  }
}

}  // namespace
