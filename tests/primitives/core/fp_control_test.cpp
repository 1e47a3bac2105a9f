// MXCSR and x87 control routines: each change is seen in the register, and every test restores what it found.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <limits>

#include "core/fp_control.h"

namespace {

class FpControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mxcsr_ = _mm_getcsr();
    asm volatile("fnstcw %0" : "=m"(x87_));
  }
  void TearDown() override {
    _mm_setcsr(mxcsr_);
    asm volatile("fldcw %0" : : "m"(x87_));
    asm volatile("fnclex");
  }
  static uint16_t x87Control() {
    uint16_t c;
    asm volatile("fnstcw %0" : "=m"(c));
    return c;
  }
  static uint16_t x87Status() {
    uint16_t s;
    asm volatile("fnstsw %0" : "=m"(s));
    return s;
  }
  // An x87 division by zero, which raises the zero-divide flag (masked, so no trap).
  static void raiseX87ZeroDivide() {
    volatile long double one = 1.0L, zero = 0.0L;
    volatile long double q = one / zero;
    (void)q;
  }
  uint32_t mxcsr_ = 0;
  uint16_t x87_ = 0;
};

TEST_F(FpControlTest, MxcsrReadLoadResetAndMaskedSet) {
  EXPECT_EQ(ownzvksGetMxcsr(), _mm_getcsr());
  ownzvksLoadMxcsr(0x1F80 | 0x4000);
  EXPECT_EQ(_mm_getcsr() & ~0x3Fu, 0x5F80u);
  EXPECT_EQ(ownzvksResetMxcsr() & ~0x3Fu, 0x5F80u);
  EXPECT_EQ(_mm_getcsr() & ~0x3Fu, 0x1F80u);
  // Only the bits under the mask change: rounding to up, flush-to-zero left as it was.
  EXPECT_EQ(ownzvksSetMxcsr(0xFFFF & ~0x2000u, 0x6000) & ~0x3Fu, 0x1F80u);
  EXPECT_EQ(_mm_getcsr() & ~0x3Fu, 0x1F80u | 0x4000u);
}

TEST_F(FpControlTest, MxcsrRoundingTouchesTheFieldOnlyWhenItDiffers) {
  _mm_setcsr(0x1F80 | 0x2000);
  // Already rounding down: nothing is written, so a flag raised now survives and the word is returned.
  _mm_setcsr(_mm_getcsr() | 0x20);
  const uint32_t before = _mm_getcsr();
  EXPECT_EQ(ownzvksSetMxcsrRounding(0x2000), before);
  EXPECT_EQ(_mm_getcsr(), before);
  // Toward zero, then back with the whole word that the first call returned.
  const uint32_t saved = ownzvksSetMxcsrRounding(0x6000);
  EXPECT_EQ(saved, before);
  EXPECT_EQ(_mm_getcsr() & 0x6000, 0x6000u);
  volatile float x = 1.0f;
  volatile float third = x / 3.0f;  // inexact: raises the precision flag again
  (void)third;
  ownzvksSetMxcsrRounding(saved);
  EXPECT_EQ(_mm_getcsr() & ~0x3Fu, saved & ~0x3Fu);
  EXPECT_NE(_mm_getcsr() & 0x20, 0u);
}

TEST_F(FpControlTest, X87ControlWordRoutines) {
  ownzvksLoadFpuControl(0x037F);
  EXPECT_EQ(ownzvksGetFpuControl(), 0x037F);
  EXPECT_EQ(x87Control(), 0x037F);
  EXPECT_EQ(ownzvksSetFpuControl(0x0C00, 0x0C00), 0x037F);  // rounding toward zero
  EXPECT_EQ(x87Control(), 0x0F7F);
  // Update loads only when the masked bits differ from value.
  ownzvksUpdateFpuControl(0x0400, 0x0C00);
  EXPECT_EQ(x87Control(), 0x077F);
  ownzvksLoadFpuControl(0x027F);
  ownzvksUpdateFpuControl(0x0200, 0x0300);  // equal: nothing loaded
  EXPECT_EQ(x87Control(), 0x027F);
}

TEST_F(FpControlTest, X87ControlFlagsSpeakThePortableLayout) {
  ownzvksLoadFpuControl(0x037F);  // all masked, round to nearest, 64-bit precision
  // Everything masked, 64-bit precision: the exception bits and no precision bits.
  EXPECT_EQ(ownzvksSetFpuControlFlags(0, 0), 0x1Fu | 0x80000u);
  // Round up (0x200) and 53-bit precision (0x10000); unmask zero divide (0x08).
  const uint32_t merged = ownzvksSetFpuControlFlags(0x200 | 0x10000, 0x300 | 0x30000 | 0x08);
  EXPECT_EQ(merged, (0x1Fu & ~0x08u) | 0x80000u | 0x200u | 0x10000u);
  EXPECT_EQ(x87Control(), (0x037F & ~0x04 & ~0x0100) | 0x0800);
  // 24-bit precision and affine infinity.
  EXPECT_EQ(ownzvksSetFpuControlFlags(0x20000 | 0x40000 | 0x08, 0x30000 | 0x40000 | 0x08) & 0x70000u, 0x60000u);
  EXPECT_EQ(x87Control() & 0x1300, 0x1000);
}

TEST_F(FpControlTest, X87StatusFlagsAreReadAndCleared) {
  asm volatile("fnclex");
  EXPECT_EQ(ownzvksGetFpuStatusFlags(), 0u);
  raiseX87ZeroDivide();
  EXPECT_NE(x87Status() & 0x04, 0);
  EXPECT_EQ(ownzvksGetFpuStatus() & 0x3F, 0x04);
  EXPECT_EQ(ownzvksGetFpuStatusFlags(), 0x08u);
  EXPECT_EQ(ownzvksGetAndClearFpuStatusFlags(), 0x08u);
  EXPECT_EQ(x87Status() & 0x3F, 0);
  raiseX87ZeroDivide();
  EXPECT_EQ(ownzvksGetAndClearFpuStatus() & 0x3F, 0x04);
  EXPECT_EQ(x87Status() & 0x3F, 0);
}

TEST(FpClassification, NanAndFinite) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  struct Case {
    double x;
    int isNan, isFinite;
  } cases[] = {{0.0, 0, 1},      {-0.0, 0, 1}, {1.5, 0, 1},  {std::numeric_limits<double>::max(), 0, 1},
               {4.9e-324, 0, 1}, {inf, 0, 0},  {-inf, 0, 0}, {nan, 1, 0},
               {-nan, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ownzvksIsNan(c.x), c.isNan) << c.x;
    EXPECT_EQ(ownzvksIsFinite(c.x), c.isFinite) << c.x;
  }
}

// Every processor with SSE3, the least this library runs on, can treat denormals as zero.
TEST(FpClassification, ThisProcessorHasDenormalsAreZero) { EXPECT_EQ(ownzvksHasDaz(), 1); }

}  // namespace
