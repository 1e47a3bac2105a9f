// Extremes: minimum and maximum searches, the minimum with its index, element-wise minimum and maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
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

// Pools whose extremes sit anywhere, the very last element included: random values, and runs of -1 with one 0.
template <typename T>
std::vector<std::vector<T>> extremePools(uint32_t seed) {
  // Each pool holds 1031 values, the longest length in statsLengths(), so forEachPlacement() runs
  // through its whole list of lengths instead of stopping early.
  std::vector<std::vector<T>> pools = {zvks_test::boundaryValues<T>(1031, seed)};
  std::vector<T> narrow(1031);
  std::mt19937 gen(seed);
  // The cast to int puts the subtraction in signed arithmetic, turning 0..199 into -100..99. With
  // 200 possible values for 1031 elements the pool must hold duplicates, which gives the
  // first-index rule of the minimum search something to decide.
  for (auto& x : narrow) x = static_cast<T>(static_cast<int>(gen() % 200) - 100);
  pools.push_back(narrow);
  // Prefixes of at most `at` elements hold no 0, so their maximum is -1; from length at + 1 on it
  // is 0, found in one place. With at = 1030 the 0 appears at length 1031 alone. With at = 0 the
  // first minimum moves to index 1 as soon as the length is 2.
  for (int at : {0, 16, 30, 32, 1030}) {
    std::vector<T> minusOnes(1031, static_cast<T>(-1));
    minusOnes[at] = 0;
    pools.push_back(minusOnes);
  }
  return pools;
}

// Calls with two faults at once fix the order of the checks: a null pointer is reported ahead of a
// bad length, as with length 0 and a null maximum.
TEST(Extremes, ErrorsComeInOrderAndWriteNothing) {
  const int16_t s16[1] = {1};
  const int32_t s32[1] = {1};
  Guarded<int16_t> lo16(1, 1), hi16(1, 1);
  Guarded<int32_t> lo32(1, 2), hi32(1, 2);
  EXPECT_EQ(zvksMinMax_16s(nullptr, 1, lo16.data(), hi16.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMinMax_16s(s16, 1, nullptr, hi16.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMinMax_16s(s16, 0, lo16.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMinMax_16s(s16, 0, lo16.data(), hi16.data()), zvksStsLengthErr);
  EXPECT_EQ(zvksMax_16s(s16, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMax_16s(s16, -1, hi16.data()), zvksStsLengthErr);
  EXPECT_EQ(zvksMinMax_32s(s32, 1, lo32.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMinMax_32s(s32, 0, lo32.data(), hi32.data()), zvksStsLengthErr);
  EXPECT_EQ(zvksMinIndex_32s(nullptr, 0, lo32.data(), hi32.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMinIndex_32s(s32, 1, nullptr, hi32.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMinIndex_32s(s32, 0, lo32.data(), hi32.data()), zvksStsLengthErr);
  EXPECT_EQ(base_ownzvksMin_32s(s32, 0, lo32.data()), zvksStsLengthErr);
  Guarded<int32_t> dst(1, 4);
  EXPECT_EQ(zvksMinElem_32s(s32, nullptr, 0), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMaxElem_32s(nullptr, dst.data(), 1), zvksStsNullPointerErr);
  EXPECT_EQ(zvksMaxElem_32s(s32, dst.data(), 0), zvksStsLengthErr);
  // One check after the whole run of calls is enough, since a write by an earlier call would still
  // show. The lists hold pointers because a list of the Guarded objects themselves would copy
  // them.
  for (const auto* g : {&lo16, &hi16}) EXPECT_TRUE(g->untouched());
  for (const auto* g : {&lo32, &hi32, &dst}) EXPECT_TRUE(g->untouched());
}

TEST(Extremes, SearchesAtEveryPlacement) {
  for (const auto& pool : extremePools<int16_t>(7)) {
    zvks_test::forEachPlacement(pool,
                                [&](const Guarded<int16_t>& src, const std::vector<int16_t>& values, int len, size_t) {
                                  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
                                  for (const auto& v : ZVKS_VARIANTS(zvksMinMax_16s)) {
                                    if (!v.runnable) continue;
                                    int16_t mn = 0, mx = 0;
                                    ASSERT_EQ(v.fn(src.data(), len, &mn, &mx), zvksStsOk);
                                    ASSERT_EQ(mn, *lo) << v.level << " len " << len;
                                    ASSERT_EQ(mx, *hi) << v.level << " len " << len;
                                  }
                                  for (const auto& v : ZVKS_VARIANTS(zvksMax_16s)) {
                                    if (!v.runnable) continue;
                                    int16_t mx = 0;
                                    ASSERT_EQ(v.fn(src.data(), len, &mx), zvksStsOk);
                                    ASSERT_EQ(mx, *hi) << v.level << " len " << len;
                                  }
                                });
  }
  for (const auto& pool : extremePools<int32_t>(8)) {
    zvks_test::forEachPlacement(
        pool, [&](const Guarded<int32_t>& src, const std::vector<int32_t>& values, int len, size_t) {
          // minmax_element gives the first smallest and the last largest element. The position
          // matters for the minimum alone, as the maximum is compared by value.
          const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
          for (const auto& v : ZVKS_VARIANTS(zvksMinMax_32s)) {
            if (!v.runnable) continue;
            int32_t mn = 0, mx = 0;
            ASSERT_EQ(v.fn(src.data(), len, &mn, &mx), zvksStsOk);
            ASSERT_EQ(mn, *lo) << v.level << " len " << len;
            ASSERT_EQ(mx, *hi) << v.level << " len " << len;
          }
          for (const auto& v : ZVKS_VARIANTS(zvksMinIndex_32s)) {
            if (!v.runnable) continue;
            // The index starts at -1, which is no position, so a search that leaves it unwritten
            // fails. The second call passes a null index: that asks for the minimum alone, is not
            // an error, and must give the same value.
            int32_t mn = 0, index = -1, alone = 0;
            ASSERT_EQ(v.fn(src.data(), len, &mn, &index), zvksStsOk);
            ASSERT_EQ(v.fn(src.data(), len, &alone, nullptr), zvksStsOk);
            ASSERT_EQ(mn, *lo) << v.level << " len " << len;
            ASSERT_EQ(alone, *lo) << v.level << " len " << len;
            ASSERT_EQ(index, lo - values.begin()) << v.level << " len " << len;  // min_element finds the first
          }
        });
  }
}

// Among equal minima the lowest index wins: {5, 2, 7, 2} gives 1 and not 3, and three equal
// elements give 0.
TEST(Extremes, MinimumIndexTieBreaks) {
  struct Case {
    std::vector<int32_t> costs;
    int32_t min, index;
  };
  std::vector<int32_t> lastOf13(13, 5);
  // Index 12 is the one element left over after three groups of four, so a search that ends with
  // the last full group would miss it.
  lastOf13[12] = INT32_MIN;
  std::vector<int32_t> sharedAt3And9(12, 40);
  // With four lanes, index 3 falls in lane 3 and index 9 in lane 1. Picking the lowest lane that
  // holds the minimum would give 9; the indices themselves must be compared to get 3.
  sharedAt3And9[3] = sharedAt3And9[9] = 7;
  const Case cases[] = {{{5, 2, 7, 2}, 2, 1}, {{4, 4, 4}, 4, 0}, {lastOf13, INT32_MIN, 12}, {sharedAt3And9, 7, 3}};
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    // The scope object is named so that it lives to the end of the iteration and covers all the
    // cases; a temporary would end on its own line.
    zvks_test::LevelScope level(slot.index);
    for (const Case& c : cases) {
      int32_t mn = 0, index = -1;
      ASSERT_EQ(zvksMinIndex_32s(c.costs.data(), static_cast<int>(c.costs.size()), &mn, &index), zvksStsOk);
      EXPECT_EQ(mn, c.min);
      EXPECT_EQ(index, c.index);
    }
  }
}

// The destination is also the second operand, so it must be filled with b again before each call.
TEST(Extremes, ElementWiseAtEveryPlacementAndInPlace) {
  const std::vector<int32_t> a = zvks_test::boundaryValues<int32_t>(1031, 9);
  const std::vector<int32_t> b = zvks_test::boundaryValues<int32_t>(1031, 10);
  for (bool minimum : {true, false}) {
    const auto variants = minimum ? ZVKS_VARIANTS(zvksMinElem_32s) : ZVKS_VARIANTS(zvksMaxElem_32s);
    for (const auto& v : variants) {
      if (!v.runnable) continue;
      SCOPED_TRACE(v.level);
      zvks_test::forEachPlacement(
          a, [&](const Guarded<int32_t>& src, const std::vector<int32_t>&, int len, size_t offset) {
            // The destination gets another offset than the source, so that the two are not aligned
            // alike: source offset 0 gives 4, and 8 gives 28.
            Guarded<int32_t> dst(std::vector<int32_t>(b.begin(), b.begin() + len), (offset * 3 + 4) % 32);
            ASSERT_EQ(v.fn(src.data(), dst.data(), len), zvksStsOk);
            ASSERT_TRUE(dst.guardsIntact());
            // The source is a prefix of a, so a[i] and b[i] are the operands of element i at any
            // length.
            for (int i = 0; i < len; ++i)
              ASSERT_EQ(dst.at(i), minimum ? std::min(a[i], b[i]) : std::max(a[i], b[i])) << len << " " << i;
            // The same vector as both operands stays as it is.
            Guarded<int32_t> same(std::vector<int32_t>(a.begin(), a.begin() + len), offset);
            ASSERT_EQ(v.fn(same.data(), same.data(), len), zvksStsOk);
            for (int i = 0; i < len; ++i) ASSERT_EQ(same.at(i), a[i]);
          });
    }
  }
}

}  // namespace
