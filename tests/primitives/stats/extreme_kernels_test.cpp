// Minimum, maximum and magnitude kernels of further element types.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "placements.h"
#include "stats/extreme_kernels.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

// Full-range values, and narrow ones full of ties, whose extremes sit anywhere.
template <typename T>
std::vector<std::vector<T>> pools(uint32_t seed) {
  std::vector<std::vector<T>> result = {zvks_test::boundaryValues<T>(1031, seed)};
  std::mt19937 gen(seed);
  std::vector<T> narrow(1031);
  // The values run from -5 to 5. For unsigned types the negative ones wrap, so in uint8_t they
  // become 251 to 255 and the pool has ties near both ends of the range.
  for (auto& x : narrow) x = static_cast<T>(static_cast<int>(gen() % 11) - 5);
  result.push_back(narrow);
  std::vector<T> late(1031, static_cast<T>(3));
  // Both extremes sit in the last two places of an otherwise constant pool, so a kernel that drops
  // its final elements on a full-length run reports 3 instead.
  late[1030] = std::numeric_limits<T>::min();
  late[1029] = std::numeric_limits<T>::max();
  result.push_back(late);
  return result;
}

template <typename T>
T magnitude(T x) {
  // The most negative value has no positive counterpart, so its magnitude saturates: -32768 gives
  // 32767 in int16_t. It therefore ties with both 32767 and -32767, which matters to the index
  // checks.
  return x == std::numeric_limits<T>::min() ? std::numeric_limits<T>::max() : static_cast<T>(x < 0 ? -x : x);
}

TEST(ExtremeKernels, IntegerKernelsMatchTheirDefinitionAtEveryPlacement) {
  for (const auto& pool : pools<uint8_t>(31)) {
    zvks_test::forEachPlacement(pool, [&](const Guarded<uint8_t>& src, const std::vector<uint8_t>& v, int len, size_t) {
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      // The two kernels take the same arguments and must agree with the same reference, so their
      // variant tables go through one loop.
      for (const auto& k : {ZVKS_VARIANTS(ownzvksMinMax_8u), ZVKS_VARIANTS(ownzvksMinMax_8u_Alt)}) {
        for (const auto& f : k) {
          if (!f.runnable) continue;
          uint8_t mn = 0, mx = 0;
          f.fn(src.data(), len, &mn, &mx);
          ASSERT_EQ(mn, *lo) << f.level << " len " << len;
          ASSERT_EQ(mx, *hi) << f.level << " len " << len;
        }
      }
    });
  }
  for (const auto& pool : pools<uint16_t>(32)) {
    zvks_test::forEachPlacement(pool,
                                [&](const Guarded<uint16_t>& src, const std::vector<uint16_t>& v, int len, size_t) {
                                  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
                                  for (const auto& f : ZVKS_VARIANTS(ownzvksMinMax_16u)) {
                                    if (!f.runnable) continue;
                                    uint16_t mn = 0, mx = 0;
                                    f.fn(src.data(), len, &mn, &mx);
                                    ASSERT_EQ(mn, *lo) << f.level << " len " << len;
                                    ASSERT_EQ(mx, *hi) << f.level << " len " << len;
                                  }
                                });
  }
  for (const auto& pool : pools<int32_t>(33)) {
    zvks_test::forEachPlacement(pool, [&](const Guarded<int32_t>& src, const std::vector<int32_t>& v, int len, size_t) {
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      // The index kernel reports the first maximum, but minmax_element returns the last of several
      // equal ones. For {9, 1, 9} hi points at index 2, while this search gives the expected 0.
      const auto firstMax = static_cast<int32_t>(std::find(v.begin(), v.end(), *hi) - v.begin());
      // Both magnitudes start from the first element, so a placement must hold at least one value.
      int32_t loMag = magnitude(v[0]), hiMag = loMag;
      for (int32_t x : v) loMag = std::min(loMag, magnitude(x)), hiMag = std::max(hiMag, magnitude(x));
      // One k selects the same entry in every table of this block, and only the
      // ownzvksMin_32s_Kernel table is asked whether it is runnable. The tables must therefore
      // list their levels in the same order and have at least five entries.
      for (size_t k = 0; k < 5; ++k) {
        if (!ZVKS_VARIANTS(ownzvksMin_32s_Kernel)[k].runnable) continue;
        SCOPED_TRACE(ZVKS_VARIANTS(ownzvksMin_32s_Kernel)[k].level);
        int32_t mn = 0, mx = 0, index = -1, alt[2] = {0, 0};
        ZVKS_VARIANTS(ownzvksMin_32s_Kernel)[k].fn(src.data(), len, &mn);
        ZVKS_VARIANTS(ownzvksMax_32s_Kernel)[k].fn(src.data(), len, &mx);
        ASSERT_EQ(mn, *lo) << len;
        ASSERT_EQ(mx, *hi) << len;
        ZVKS_VARIANTS(ownzvksMaxIndex_32s)[k].fn(src.data(), len, &mx, &index);
        ASSERT_EQ(mx, *hi) << len;
        ASSERT_EQ(index, firstMax) << len;
        ZVKS_VARIANTS(ownzvksMinMax_32s_Alt)[k].fn(src.data(), len, &alt[0], &alt[1]);
        ASSERT_EQ(alt[0], *lo) << len;
        ASSERT_EQ(alt[1], *hi) << len;
        // From here mn and mx hold magnitudes instead of signed extremes, so they are compared
        // with loMag and hiMag.
        ZVKS_VARIANTS(ownzvksMinAbs_32s)[k].fn(src.data(), len, &mn);
        ZVKS_VARIANTS(ownzvksMaxAbs_32s)[k].fn(src.data(), len, &mx);
        ASSERT_EQ(mn, loMag) << len;
        ASSERT_EQ(mx, hiMag) << len;
      }
    });
  }
  for (const auto& pool : pools<int16_t>(34)) {
    zvks_test::forEachPlacement(pool, [&](const Guarded<int16_t>& src, const std::vector<int16_t>& v, int len, size_t) {
      int16_t loMag = magnitude(v[0]), hiMag = loMag;
      for (int16_t x : v) loMag = std::min(loMag, magnitude(x)), hiMag = std::max(hiMag, magnitude(x));
      // Index kernels report the earliest element whose magnitude matches, whatever its sign. In
      // {5, -5} both have magnitude 5, so the answer is 0. The -1 cannot occur for loMag or hiMag,
      // which were taken from the same values.
      const auto firstOf = [&](int16_t m) {
        for (int i = 0; i < len; ++i)
          if (magnitude(v[i]) == m) return i;
        return -1;
      };
      // As in the 32-bit block, k must mean the same level in all four tables, since only the
      // ownzvksMinAbs_16s entry is tested for being runnable.
      for (size_t k = 0; k < 5; ++k) {
        if (!ZVKS_VARIANTS(ownzvksMinAbs_16s)[k].runnable) continue;
        SCOPED_TRACE(ZVKS_VARIANTS(ownzvksMinAbs_16s)[k].level);
        int16_t mn = 0, mx = 0;
        int32_t index = -1;
        ZVKS_VARIANTS(ownzvksMinAbs_16s)[k].fn(src.data(), len, &mn);
        ZVKS_VARIANTS(ownzvksMaxAbs_16s)[k].fn(src.data(), len, &mx);
        ASSERT_EQ(mn, loMag) << len;
        ASSERT_EQ(mx, hiMag) << len;
        ZVKS_VARIANTS(ownzvksMinAbsIndex_16s)[k].fn(src.data(), len, &mn, &index);
        ASSERT_EQ(mn, loMag) << len;
        ASSERT_EQ(index, firstOf(loMag)) << len;
        ZVKS_VARIANTS(ownzvksMaxAbsIndex_16s)[k].fn(src.data(), len, &mx, &index);
        ASSERT_EQ(mx, hiMag) << len;
        ASSERT_EQ(index, firstOf(hiMag)) << len;
      }
    });
  }
}

TEST(ExtremeKernels, MagnitudeCasesOfTheDefinition) {
  struct Case {
    std::vector<int16_t> v;
    int16_t minAbs;
    int32_t minIndex;
    int16_t maxAbs;
    int32_t maxIndex;
  };
  // Each row gives the input, then the smallest magnitude and its first index, then the largest
  // and its first index. In {100, -32768, 32767} the largest is 32767 at index 1, because -32768
  // saturates and comes before the real 32767. The last row puts its minimum at index 10, after
  // ten equal values.
  const Case cases[] = {
      {{5, -2, 2, 9}, 2, 1, 9, 3},
      {{2, -2, -2, 2}, 2, 0, 2, 0},
      {{9, 9, 9, 9, -3, 3, 3, -3}, 3, 4, 9, 0},
      {{-32767, 32767, -32768}, 32767, 0, 32767, 0},
      {{100, -32768, 32767}, 100, 0, 32767, 1},
      {{1, -32767, -32768}, 1, 0, 32767, 1},
      {{-3, -7}, 3, 0, 7, 1},
      {{5, -5}, 5, 0, 5, 0},
      {{-5, 5}, 5, 0, 5, 0},
      {{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 0}, 0, 10, 7, 0},
  };
  for (const Case& c : cases) {
    int16_t value = 0;
    int32_t index = -1;
    base_ownzvksMinAbsIndex_16s(c.v.data(), static_cast<int>(c.v.size()), &value, &index);
    EXPECT_EQ(value, c.minAbs);
    EXPECT_EQ(index, c.minIndex);
    base_ownzvksMaxAbsIndex_16s(c.v.data(), static_cast<int>(c.v.size()), &value, &index);
    EXPECT_EQ(value, c.maxAbs);
    EXPECT_EQ(index, c.maxIndex);
  }
  const int32_t big[] = {INT32_MIN, 5};
  int32_t out = 0;
  base_ownzvksMaxAbs_32s(big, 2, &out);
  EXPECT_EQ(out, INT32_MAX);
  // A length of 1 hides the 5, so the smallest magnitude is that of INT32_MIN itself, saturated;
  // with length 2 it would be 5.
  base_ownzvksMinAbs_32s(big, 1, &out);
  EXPECT_EQ(out, INT32_MAX);
}

// Finite values without zeros or ties of sign: every lane order gives the true extremes.
template <typename T>
std::vector<T> finiteValues(size_t n, uint32_t seed) {
  // The fixed seed makes the values the same in every run, so a failing length and offset can be
  // reproduced.
  std::mt19937 gen(seed);
  std::uniform_real_distribution<T> any(-1e6, 1e6);
  std::vector<T> v(n);
  for (auto& x : v) x = any(gen);
  return v;
}

template <typename T>
bool sameBits(T a, T b) {
  // Comparing bytes tells 0.0 from -0.0, which == treats as equal.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST(ExtremeKernels, FloatKernelsFindTheExtremesAtEveryPlacement) {
  const std::vector<float> f = finiteValues<float>(1031, 35);
  const std::vector<double> d = finiteValues<double>(1031, 36);
  // The 32-bit float table decides whether level k runs, for the double kernels too, so all six
  // tables must share one order of levels.
  for (size_t k = 0; k < 5; ++k) {
    if (!ZVKS_VARIANTS(ownzvksMinMax_32f)[k].runnable) continue;
    SCOPED_TRACE(ZVKS_VARIANTS(ownzvksMinMax_32f)[k].level);
    zvks_test::forEachPlacement(f, [&](const Guarded<float>& src, const std::vector<float>& v, int len, size_t offset) {
      const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
      float mn = 0, mx = 0, only = 0, alt[2] = {0, 0};
      ZVKS_VARIANTS(ownzvksMinMax_32f)[k].fn(src.data(), len, &mn, &mx);
      ZVKS_VARIANTS(ownzvksMinMax_32f_Alt)[k].fn(src.data(), len, &alt[0], &alt[1]);
      // The maximum-only kernel is held to the same reference as the combined ones, so the three
      // cannot drift apart on the same data.
      ZVKS_VARIANTS(ownzvksMax_32f)[k].fn(src.data(), len, &only);
      ASSERT_EQ(mn, *lo) << len << " offset " << offset;
      ASSERT_EQ(mx, *hi) << len << " offset " << offset;
      ASSERT_EQ(alt[0], *lo) << len << " offset " << offset;
      ASSERT_EQ(alt[1], *hi) << len << " offset " << offset;
      ASSERT_EQ(only, *hi) << len << " offset " << offset;
    });
    zvks_test::forEachPlacement(d,
                                [&](const Guarded<double>& src, const std::vector<double>& v, int len, size_t offset) {
                                  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
                                  double mn = 0, mx = 0, only = 0, alt[2] = {0, 0};
                                  ZVKS_VARIANTS(ownzvksMinMax_64f)[k].fn(src.data(), len, &mn, &mx);
                                  ZVKS_VARIANTS(ownzvksMinMax_64f_Alt)[k].fn(src.data(), len, &alt[0], &alt[1]);
                                  ZVKS_VARIANTS(ownzvksMax_64f)[k].fn(src.data(), len, &only);
                                  ASSERT_EQ(mn, *lo) << len << " offset " << offset;
                                  ASSERT_EQ(mx, *hi) << len << " offset " << offset;
                                  ASSERT_EQ(alt[0], *lo) << len << " offset " << offset;
                                  ASSERT_EQ(alt[1], *hi) << len << " offset " << offset;
                                  ASSERT_EQ(only, *hi) << len << " offset " << offset;
                                });
  }
}

// Signed zeros and NaNs follow the lanes: on equality and on a NaN the later value takes the lane.
TEST(ExtremeKernels, ZerosAndNaNsFollowTheLaneOrder) {
  const float nanF = std::numeric_limits<float>::quiet_NaN();
  const double nanD = std::numeric_limits<double>::quiet_NaN();
  float mn = 1, mx = 1;
  const float plusMinus[] = {0.0f, -0.0f}, minusPlus[] = {-0.0f, 0.0f};
  // The two zeros compare equal, so the later one ends up as both minimum and maximum: +0.0 here,
  // and -0.0 when the order is swapped below.
  base_ownzvksMinMax_32f(minusPlus, 2, &mn, &mx);
  EXPECT_TRUE(sameBits(mn, 0.0f) && sameBits(mx, 0.0f));
  base_ownzvksMinMax_32f(plusMinus, 2, &mn, &mx);
  EXPECT_TRUE(sameBits(mn, -0.0f) && sameBits(mx, -0.0f));
  // The same two zeros give 0.0 at offset 0 and -0.0 at offset 8. The result depends on where the
  // data lies as well as on its order, so a change to how the kernel handles alignment can show up
  // here.
  for (size_t offset : {0, 8}) {
    const Guarded<double> zeros(std::vector<double>{0.0, -0.0}, offset);
    double m = 1;
    base_ownzvksMax_64f(zeros.data(), 2, &m);
    EXPECT_TRUE(sameBits(m, offset == 0 ? 0.0 : -0.0)) << offset;
    // A leading NaN must not survive to the result at either offset; the maximum is that of the
    // numbers after it.
    const Guarded<double> withNaN(std::vector<double>{nanD, 1.0, 2.0}, offset);
    base_ownzvksMax_64f(withNaN.data(), 3, &m);
    EXPECT_EQ(m, 2.0) << offset;
    // With a single negative element the maximum is that element, so a kernel that began from 0
    // would fail.
    const Guarded<double> one(std::vector<double>{-3.5}, offset);
    base_ownzvksMax_64f(one.data(), 1, &m);
    EXPECT_EQ(m, -3.5);
  }
  // The largest value comes last in a very short, offset array, so stopping one element early
  // would return 2.
  const Guarded<float> head(std::vector<float>{1.0f, 2.0f, 3.0f}, 4);
  base_ownzvksMax_32f(head.data(), 3, &mx);
  EXPECT_EQ(mx, 3.0f);
  std::vector<float> lastLargest(37, 1.0f);
  // The only 9 is at index 36, the final element of the full run. The second call reads just
  // indexes 0 to 8 and must return 1, which shows that nothing past the given length is taken in.
  lastLargest.back() = 9.0f;
  for (size_t offset : zvks_test::sweepOffsets()) {
    const Guarded<float> v(lastLargest, offset);
    base_ownzvksMax_32f(v.data(), 37, &mx);
    EXPECT_EQ(mx, 9.0f) << offset;
    base_ownzvksMinMax_32f(v.data(), 9, &mn, &mx);
    EXPECT_EQ(mx, 1.0f) << offset;
  }
  // A NaN does not stay in its lane: the next value replaces it.
  const float firstNaN[] = {nanF, 4.0f, 2.0f};
  // Ordered comparisons with a NaN are false, so a kernel that replaced its start value only on a
  // true comparison would keep the NaN. Here both results must come from 4 and 2.
  base_ownzvksMinMax_32f(firstNaN, 3, &mn, &mx);
  EXPECT_EQ(mn, 2.0f);
  EXPECT_EQ(mx, 4.0f);
}

}  // namespace
