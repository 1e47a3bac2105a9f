// The in-place threshold of a 16-bit vector.
#include <gtest/gtest.h>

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

// Each call that breaks two rules shows which check wins: null pointer before length, and length
// before relation.
TEST(Threshold, ErrorsComeInOrderAndWriteNothing) {
  Guarded<int16_t> data(std::vector<int16_t>{5, 6}, 2);
  const std::vector<int16_t> before = data.values();
  EXPECT_EQ(zvksThresholdInplace_16s(nullptr, 0, 1), zvksStsNullPointerErr);
  EXPECT_EQ(zvksThresholdInplace_16s(data.data(), 0, 1), zvksStsLengthErr);
  EXPECT_EQ(zvksThresholdInplace_16s(data.data(), -2, 1), zvksStsLengthErr);
  for (const auto& v : ZVKS_VARIANTS(ownzvksThresholdInplace_16s)) {
    if (!v.runnable) continue;
    // Only relations 0 and 4 are accepted in these tests; the neighbours of both and a negative
    // value must be refused.
    for (int relation : {1, 2, 3, 5, -1}) EXPECT_EQ(v.fn(data.data(), 2, 100, relation), zvksStsRelationErr);
    EXPECT_EQ(v.fn(nullptr, 2, 100, 7), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(data.data(), 0, 100, 7), zvksStsLengthErr);
  }
  EXPECT_EQ(data.values(), before);
}

// The public function raises values below the level, so -5 becomes 1. Relation 4 lowers values
// above it: with level 100, 101 becomes 100 while 99 and 100 stay.
TEST(Threshold, PinnedCases) {
  std::vector<int16_t> v = {0, -5, 1, 2, 32767, -32768};
  ASSERT_EQ(zvksThresholdInplace_16s(v.data(), 6, 1), zvksStsOk);
  EXPECT_EQ(v, (std::vector<int16_t>{1, 1, 1, 2, 32767, 1}));
  std::vector<int16_t> w = {99, 100, 101, -32768, 32767};
  ASSERT_EQ(base_ownzvksThresholdInplace_16s(w.data(), 5, 100, 4), zvksStsOk);
  EXPECT_EQ(w, (std::vector<int16_t>{99, 100, 100, -32768, 100}));
}

TEST(Threshold, EveryVariantAtEveryPlacementBothWays) {
  const std::vector<int16_t> pool = zvks_test::boundaryValues<int16_t>(1031, 11);
  for (const auto& v : ZVKS_VARIANTS(ownzvksThresholdInplace_16s)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    zvks_test::forEachPlacement(
        pool, [&](const Guarded<int16_t>&, const std::vector<int16_t>& values, int len, size_t offset) {
          // The extreme levels cover both ends: relation 0 at -32768 changes nothing, while
          // relation 4 there flattens every sample to -32768.
          for (int16_t level : {int16_t{-32768}, int16_t{1}, int16_t{-7}, int16_t{32767}}) {
            for (int relation : {0, 4}) {
              // The call overwrites its buffer, so each combination starts from a new copy and
              // `values` keeps the inputs for working out `want`.
              Guarded<int16_t> data(values, offset);
              // A failed ASSERT returns from this lambda, not from the test body.
              ASSERT_EQ(v.fn(data.data(), len, level, relation), zvksStsOk);
              ASSERT_TRUE(data.guardsIntact());
              for (int i = 0; i < len; ++i) {
                const int16_t x = values[i];
                const int16_t want = relation == 0 ? (x < level ? level : x) : (x > level ? level : x);
                ASSERT_EQ(data.at(i), want) << len << " offset " << offset << " level " << level;
              }
            }
          }
        });
  }
  // The kernel between separate vectors, and its level taken from the low 16 bits of the int.
  const int16_t src[3] = {-3, 0, 3};
  int16_t dst[3];
  // 0x10000 has zero low 16 bits, so the level is 0: -3 rises to 0 and 3 stays. Used whole, 65536
  // would exceed every sample.
  base_ownzvksThresholdInplace_16s_Kernel(0x10000, src, dst, 3, 0);
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[2], 3);
  for (const auto& slot : zvks_test::slots()) {
    if (!slot.runnable) continue;
    zvks_test::LevelScope level(slot.index);
    // Made anew for each slot, since a vector already thresholded to {1, 2} would pass even if the
    // call did nothing.
    std::vector<int16_t> u = {0, 2};
    ASSERT_EQ(zvksThresholdInplace_16s(u.data(), 2, 1), zvksStsOk);
    EXPECT_EQ(u, (std::vector<int16_t>{1, 2}));
  }
}

}  // namespace
