// pinned_test.cpp: a few results pinned to their bits, which catch a wrong constant or grouping in the references
// as well as in the code, and the behaviours that the sweep does not see: the rounding mode of the in-place 32-bit
// multiply, and the checked copy and zero fill of the upper levels.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "arith/kernels.h"
#include "support/guarded.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

using zvks_test::Guarded;

std::vector<int16_t> add16(std::vector<int16_t> a, std::vector<int16_t> b, int scale) {
  std::vector<int16_t> d(a.size());
  EXPECT_EQ(zvksAdd_16s_Sfs(a.data(), b.data(), d.data(), static_cast<int>(a.size()), scale), zvksStsOk);
  return d;
}
std::vector<int16_t> mul16(std::vector<int16_t> a, std::vector<int16_t> b, int scale) {
  std::vector<int16_t> d(a.size());
  EXPECT_EQ(zvksMul_16s_Sfs(a.data(), b.data(), d.data(), static_cast<int>(a.size()), scale), zvksStsOk);
  return d;
}
std::vector<int32_t> add32(std::vector<int32_t> a, std::vector<int32_t> b, int scale) {
  std::vector<int32_t> d(a.size());
  EXPECT_EQ(zvksAdd_32s_Sfs(a.data(), b.data(), d.data(), static_cast<int>(a.size()), scale), zvksStsOk);
  return d;
}
std::vector<int32_t> mulInPlace32(std::vector<int32_t> a, std::vector<int32_t> b, int scale) {
  EXPECT_EQ(zvksMulInplace_32s_Sfs(a.data(), b.data(), static_cast<int>(a.size()), scale), zvksStsOk);
  return b;
}

using V16 = std::vector<int16_t>;
using V32 = std::vector<int32_t>;

TEST(ArithPinned, ScaledSixteenBitResults) {
  EXPECT_EQ(add16({1, 3, 5, -1, -3}, {0, 0, 0, 0, 0}, 1), (V16{0, 2, 2, 0, -2}));  // ties to even
  EXPECT_EQ(add16({32767, -32768, 16384, -16385}, {32767, -32768, 0, 0}, -1), (V16{32767, -32768, 32767, -32768}));
  EXPECT_EQ(add16({32767, -32768, 16384}, {32767, -32768, 16384}, 16), (V16{1, -1, 0}));
  EXPECT_EQ(mul16({16384, -32768, -32768, 32767}, {16384, -32768, 32767, 32767}, 15),
            (V16{8192, 32767, -32767, 32766}));
  EXPECT_EQ(mul16({3, 1, -1, -3}, {16384, 16384, 16384, 16384}, 15), (V16{2, 0, 0, -2}));
  EXPECT_EQ(mul16({-32768, 16384, 24576}, {-32768, -32768, -32768}, 30), (V16{1, 0, -1}));
  EXPECT_EQ(mul16({1, -2, 0}, {-1, -3, -5}, -16), (V16{-32768, 32767, 0}));
  V16 v{1000};
  EXPECT_EQ(zvksMulCInplace_16s_Sfs(18658, v.data(), 1, 14), zvksStsOk);
  EXPECT_EQ(v, V16{1139});
}

TEST(ArithPinned, ScaledThirtyTwoBitResults) {
  EXPECT_EQ(add32({2, 3, 5, 7}, {2, 3, 5, 7}, 2), (V32{1, 2, 2, 4}));
  EXPECT_EQ(add32({INT32_MAX, INT32_MIN, 1610612736, 1073741824}, {INT32_MAX, INT32_MIN, 1610612736, 1073741824}, 32),
            (V32{1, -1, 1, 0}));
  EXPECT_EQ(add32({1073741823, 1, -1, 5}, {0, 0, 0, -5}, -30), (V32{INT32_MAX, 1073741824, -1073741824, 0}));
  V32 m{17131 * 3};
  EXPECT_EQ(zvksMulC_32s_Sfs(m.data(), 17131, m.data(), 1, 15), zvksStsOk);
  EXPECT_EQ(m, V32{26868});  // 51393 * 17131 / 2^15 = 26868.09
  V16 a{-32768, 32767}, b{-32768, -32768};
  V32 p(2);
  EXPECT_EQ(zvksMul_16s32s_Sfs(a.data(), b.data(), p.data(), 2, 0), zvksStsOk);
  EXPECT_EQ(p, (V32{1073741824, -1073709056}));
}

// The double-precision product rounds large products once before the scale is applied: these results are one
// unit off the exact rule, and they are what callers get.
TEST(ArithPinned, InPlaceThirtyTwoBitProductIsTheDoublePrecisionOne) {
  EXPECT_EQ(mulInPlace32({INT32_MAX, INT32_MAX}, {(1 << 22) + 1, -((1 << 22) + 1)}, 23),
            (V32{(1 << 30) + 256, -((1 << 30) + 256)}));
  EXPECT_EQ(mulInPlace32({INT32_MAX}, {(1 << 30) - 1}, 31), (V32{(1 << 30) - 2}));
  EXPECT_EQ(mulInPlace32({INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX}, 30), (V32{INT32_MAX, INT32_MAX}));
  EXPECT_EQ(mulInPlace32({INT32_MAX}, {INT32_MAX}, 31), (V32{INT32_MAX - 1}));
  EXPECT_EQ(mulInPlace32({INT32_MIN, 1073741824}, {INT32_MIN, INT32_MIN}, 62), (V32{1, 0}));
  EXPECT_EQ(mulInPlace32({46341, 46340, INT32_MIN}, {46341, 46340, -1}, 0), (V32{INT32_MAX, 46340 * 46340, INT32_MAX}));
}

// Whatever rounding mode the caller has set, the scaled kernel rounds to nearest even, and the mode is the
// caller's again afterwards, at every level.
TEST(ArithPinned, InPlaceThirtyTwoBitProductIgnoresAndKeepsTheRoundingMode) {
  const unsigned saved = _mm_getcsr();
  for (const auto& v : ZVKS_VARIANTS(ownzvksMulInplace_32s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (unsigned mode : {_MM_ROUND_TOWARD_ZERO, _MM_ROUND_UP, _MM_ROUND_DOWN, _MM_ROUND_NEAREST}) {
      _mm_setcsr((saved & ~_MM_ROUND_MASK) | mode);
      std::vector<int32_t> src(9, 1), srcDst{1, 3, 5, -1, -3, -5, 7, 9, -11};
      v.fn(src.data(), srcDst.data(), 9, 1);
      const unsigned after = _mm_getcsr() & _MM_ROUND_MASK;
      _mm_setcsr(saved);
      EXPECT_EQ(srcDst, (V32{0, 2, 2, 0, -2, -2, 4, 4, -6}));
      EXPECT_EQ(after, mode);
    }
  }
}

TEST(ArithPinned, CheckedCopyAndZeroFillOfTheUpperLevels) {
  if (!zvks_test::levelRunnable("n8")) GTEST_SKIP();
  Guarded<int16_t> src(std::vector<int16_t>{5, -6, 7}, 1);
  Guarded<int16_t> dst(std::vector<int16_t>{1, 1, 1}, 3);
  EXPECT_EQ(n8_ownzvksCopy_16s(nullptr, dst.data(), 0), zvksStsNullPointerErr);
  EXPECT_EQ(n8_ownzvksCopy_16s(src.data(), nullptr, 3), zvksStsNullPointerErr);
  EXPECT_EQ(n8_ownzvksCopy_16s(src.data(), dst.data(), 0), zvksStsLengthErr);
  EXPECT_EQ(dst.values(), (V16{1, 1, 1}));
  EXPECT_EQ(n8_ownzvksCopy_16s(src.data(), dst.data(), 3), zvksStsOk);
  EXPECT_EQ(dst.values(), (V16{5, -6, 7}));
  EXPECT_EQ(n8_ownzvksZero_16s_AddC(nullptr, 3), zvksStsNullPointerErr);
  EXPECT_EQ(n8_ownzvksZero_16s_AddC(dst.data(), 0), zvksStsLengthErr);
  EXPECT_EQ(dst.values(), (V16{5, -6, 7}));
  EXPECT_EQ(n8_ownzvksZero_16s_AddC(dst.data(), 3), zvksStsOk);
  EXPECT_EQ(dst.values(), (V16{0, 0, 0}));
  EXPECT_TRUE(dst.guardsIntact());
}

}  // namespace
