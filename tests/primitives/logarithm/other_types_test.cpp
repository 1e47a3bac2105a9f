// Tests of the logarithms of float, 32-bit, 16-bit and double-precision data.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "logarithm/element_types.h"
#include "support/aligned.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;

// Comparing bit patterns tells +0 from -0 and one NaN from another, which == on floating-point
// values cannot do.
uint32_t bitsOf(float v) { return std::bit_cast<uint32_t>(v); }
uint64_t bitsOf(double v) { return std::bit_cast<uint64_t>(v); }
float fromBits(uint32_t b) { return std::bit_cast<float>(b); }

// A work area for n elements, 16-byte aligned, with room for the header.
std::vector<float> workFor(size_t n) { return std::vector<float>(8 + 2 * n + 4); }
// Moving up to a 16-byte boundary skips at most three floats, which the spare 4 at the end of
// workFor's size absorbs. The pointer refers to w's own storage, so w must outlive it and must not
// be resized while it is in use.
float* aligned(std::vector<float>& w) { return zvks_test::alignedIn(w.data(), 16); }

// Drawing the exponent evenly and the mantissa apart from it spreads the values over the whole
// exponent range, where a plain uniform draw would put nearly all of them near the top. An
// exponent of -125 or more keeps the values normal, and the fixed seed makes a failure repeatable.
std::vector<float> positiveFloats(size_t count, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-125, 127);
  std::vector<float> v(count);
  for (auto& x : v) x = static_cast<float>(std::ldexp(mantissa(gen), exponent(gen)));
  return v;
}

// Within a few units of the last place of the exact logarithm, or of its absolute size near 1.
::testing::AssertionResult closeLog(float got, long double x) {
  const long double want = std::log(x);
  // One unit is the spacing of floats at the size of the expected result: for x = 2, want is
  // 0.693, ilogb gives -1 and the unit is 2^-24. The added 1e-30 matters when x is 1, because
  // ilogb of zero is a huge negative number from which 23 could not be subtracted sensibly.
  const long double unit = std::ldexp(1.0L, std::ilogb(static_cast<float>(std::fabs(want)) + 1e-30f) - 23);
  // The absolute allowance of 1e-7 applies only when the logarithm is below 1 in size. There a
  // relative bound alone would shrink to almost nothing as x nears 1.
  if (std::fabs(got - want) <= 4 * unit + 1e-7L * (std::fabs(want) < 1 ? 1 : 0)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ln " << static_cast<double>(x) << " = " << got << ", want "
                                       << static_cast<double>(want);
}

TEST(SingleLog, FloatVectorsInBothStepsAndInPlace) {
  const std::vector<float> x = positiveFloats(131, 1);
  for (const auto& v : ZVKS_VARIANTS(ownzvksLnInplace_32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const size_t offset : {0, 4, 8, 2}) {
      // The in-place copy is overwritten by the call, so the checks below take their arguments
      // from x, not from the guarded buffer.
      Guarded<float> src(x, offset), inPlace(x, offset), dst(x.size(), offset);
      std::vector<float> work = workFor(x.size());
      EXPECT_EQ(v.fn(inPlace.data(), static_cast<int64_t>(x.size()), aligned(work)), 0);
      EXPECT_EQ(base_ownzvksLn_32f(src.data(), dst.data(), static_cast<int64_t>(x.size()), aligned(work)), 0);
      for (size_t i = 0; i < x.size(); ++i) {
        ASSERT_TRUE(closeLog(inPlace.at(i), x[i])) << i;
        // The out-of-place result comes from the base level each time, so this also demands that
        // each runnable level gives the same bits as base.
        ASSERT_EQ(bitsOf(inPlace.at(i)), bitsOf(dst.at(i))) << i;  // the same steps give the same bits
      }
    }
  }
}

TEST(SingleLog, SpecialValuesAndFlags) {
  struct Case {
    uint32_t in, out;
  };
  // Inputs and outputs are bit patterns, since the sign and payload of a NaN are part of what is
  // pinned. For 0x7fa00000 only the quiet bit 0x00400000 is added, which gives 0x7fe00000.
  const Case cases[] = {
      {0x3f800000, 0x00000000},  // 1
      {0x40000000, 0x3f317218},  // 2: ln 2
      {0x00000000, 0xff800000},  // +0: -inf
      {0x80000000, 0xffc00000},  // -0
      {0xbf800000, 0xffc00000},  // -1
      {0x7fc12345, 0x7fc12345},  // a quiet NaN passes
      {0x7fa00000, 0x7fe00000},  // a signalling NaN comes out quiet
      {0x7f800000, 0x7f800000},  // +inf
  };
  for (const auto fn : {base_ownzvksLn_32f, n8_ownzvksLn_32f, y8_ownzvksLn_32f}) {
    float work[16];
    for (const Case& c : cases) {
      const float in = fromBits(c.in);
      float out;
      fn(&in, &out, 1, work);
      EXPECT_EQ(bitsOf(out), c.out) << std::hex << c.in;
    }
    // Subnormal numbers get their logarithm.
    for (const float tiny : {0x1p-149f, 0x1p-140f * 1.75f, 0x1p-127f}) {
      float out;
      fn(&tiny, &out, 1, work);
      EXPECT_TRUE(closeLog(out, tiny));
    }
    const float a[3] = {3, -1, 0}, b[3] = {3, 0, -1};
    float out[3];
    // The two arrays hold the same kinds of element in opposite order, and the status follows the
    // one that comes first: 4 when the negative number leads, 2 when the zero does. An empty
    // vector reports 0.
    EXPECT_EQ(fn(a, out, 3, work), 4);
    EXPECT_EQ(fn(b, out, 3, work), 2);
    EXPECT_EQ(fn(a, out, 0, work), 0);
  }
}

TEST(SingleLog, ScaledIntegers) {
  float k;
  // The multiplier is 2^-scale, so a negative scale enlarges the result: -10 gives 1024 and 3
  // gives 1/8.
  base_ownzvksScaleMultiplier_32f(-10, &k);
  EXPECT_EQ(k, 1024.0f);
  base_ownzvksScaleMultiplier_32f(0, &k);
  EXPECT_EQ(k, 1.0f);
  base_ownzvksScaleMultiplier_32f(3, &k);
  EXPECT_EQ(k, 0.125f);

  std::vector<float> work = workFor(600);
  for (const auto& v : ZVKS_VARIANTS(ownzvksLn_32s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    const int32_t x[4] = {2, 65536, INT32_MAX, 0};
    int32_t y[4];
    k = 1024.0f;
    EXPECT_EQ(v.fn(x, y, 4, &k, aligned(work)), 2);
    // With a multiplier of 1024, ln 2 gives 709.78 and rounds to 710, ln 65536 gives 11356.52 and
    // rounds to 11357, and INT32_MAX gives 22003.26. The zero in the last place yields INT32_MIN
    // and the status 2.
    EXPECT_EQ(y[0], 710);
    EXPECT_EQ(y[1], 11357);
    EXPECT_EQ(y[2], 22003);
    EXPECT_EQ(y[3], INT32_MIN);
    k = 0x1p27f;
    v.fn(x, y, 3, &k, aligned(work));
    // ln(2^31) * 2^27 is about 2.88e9, beyond the 32-bit range. The limit is 2^31 - 128, the
    // largest float below 2^31, because INT32_MAX itself has no float representation.
    EXPECT_EQ(y[2], 2147483520);  // bounded
    k = 1.0f;
    v.fn(x + 2, y, 1, &k, aligned(work));
    EXPECT_EQ(y[0], 21);
  }
  // Random 32-bit and 16-bit vectors in both steps, in place and out of place, within one unit of the exact value.
  std::mt19937 gen(2);
  std::vector<int32_t> x32(600);
  // A shift of zero can leave the top bit set, so some elements are negative. Setting the low bit
  // rules out zero, hence the first element without a logarithm is a negative one and the expected
  // status is 4.
  for (auto& x : x32) x = static_cast<int32_t>(gen() >> (gen() % 31)) | 1;
  std::vector<int16_t> x16(600);
  // Shifting by 17 leaves 15 bits, so these values are positive until element 50 is set to zero
  // below. That single zero is why the 16-bit calls must report 2.
  for (auto& x : x16) x = static_cast<int16_t>((gen() >> 17) | 1);
  x32[100] = -7;
  x16[50] = 0;
  for (const size_t offset : {0, 4, 2}) {
    k = 1024.0f;
    Guarded<int32_t> in32(x32, offset), out32(x32.size(), offset), place32(x32, offset);
    // The out-of-place and in-place calls use different levels on purpose: the equality checks
    // below then compare the levels as well as the two forms.
    EXPECT_EQ(e9_ownzvksLn_32s_Sfs(in32.data(), out32.data(), 600, &k, aligned(work)), 4);
    EXPECT_EQ(y8_ownzvksLnInplace_32s_Sfs(place32.data(), 600, &k, aligned(work)), 4);
    Guarded<int16_t> in16(x16, offset), out16(x16.size(), offset), place16(x16, offset);
    EXPECT_EQ(n8_ownzvksLn_16s_Sfs(in16.data(), out16.data(), 600, -10, aligned(work)), 2);
    EXPECT_EQ(base_ownzvksLnInplace_16s_Sfs(place16.data(), 600, -10, aligned(work)), 2);
    for (size_t i = 0; i < 600; ++i) {
      EXPECT_EQ(out32.at(i), place32.at(i));
      EXPECT_EQ(out16.at(i), place16.at(i));
      if (x32[i] > 0)
        ASSERT_LE(std::fabs(out32.at(i) - std::log(static_cast<long double>(static_cast<float>(x32[i]))) * 1024), 1)
            << i;
      else
        EXPECT_EQ(out32.at(i), INT32_MIN);
      if (x16[i] > 0)
        ASSERT_LE(std::fabs(out16.at(i) - std::log(static_cast<long double>(x16[i])) * 1024), 1) << i;
      else
        EXPECT_EQ(out16.at(i), INT16_MIN);
    }
  }
  const int16_t edge[4] = {2, 100, 32767, -32768};
  int16_t y[4];
  // The 16-bit form takes the scale itself, not a pointer to a multiplier: -10 means times 1024,
  // so ln 100 gives 4715.69 and rounds to 4716. The negative last element sets the status to 4 and
  // yields the smallest 16-bit value.
  EXPECT_EQ(base_ownzvksLn_16s_Sfs(edge, y, 4, -10, aligned(work)), 4);
  EXPECT_EQ(y[0], 710);
  EXPECT_EQ(y[1], 4716);
  EXPECT_EQ(y[2], 10647);
  EXPECT_EQ(y[3], -32768);
}

TEST(DoubleLog, AccuracyAndTheCloseToOneBranch) {
  std::mt19937_64 gen(4);
  std::vector<double> x(301);
  // The shift clears the sign and the top exponent bit, and the OR sets the lowest exponent bit.
  // The result is a positive normal number below 2, never zero, infinite or NaN; the 10.0 stored
  // next adds an argument above that range.
  for (auto& v : x) v = std::bit_cast<double>((gen() >> 2) | 0x0010000000000000ull);
  x[0] = 10.0;
  x[1] = 1 + 0x1p-52;
  x[2] = 1 - 0x1p-53;
  x[3] = 1.0;
  for (const auto& v : ZVKS_VARIANTS(ownzvksLn_64f)) {
    if (!v.runnable) continue;
    std::vector<double> y(x.size());
    std::vector<float> yf(x.size());
    EXPECT_EQ(v.fn(x.data(), y.data(), static_cast<int64_t>(x.size())), 0);
    EXPECT_EQ(ZVKS_VARIANTS(ownzvksLn_64f32f)[0].fn(x.data(), yf.data(), static_cast<int64_t>(x.size())), 0);
    EXPECT_EQ(y[1], 0x1p-52 - 0x1p-105);  // ln(1 + u) = u - u^2 / 2, the close-to-one branch
    // The exact value is -2^-53 - 2^-107 and so on; the second term is a quarter of the spacing of
    // doubles there, so rounding drops it.
    EXPECT_EQ(y[2], -0x1p-53);
    EXPECT_EQ(y[3], 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
      const long double want = std::log(static_cast<long double>(x[i]));
      // The floor of 1e-300 keeps the unit above zero for x = 1, whose logarithm is exactly 0.
      const long double unit = std::max(std::fabs(want), 1e-300L) * std::numeric_limits<double>::epsilon();
      ASSERT_LE(std::fabs(y[i] - want), 4 * unit) << v.level << " " << x[i];
      // A relative error of 2^-24 is the bound for rounding to the nearest float, so the
      // single-precision output has practically no room for error beyond that rounding.
      ASSERT_LE(std::fabs(yf[i] - want), std::fabs(want) * 0x1p-24L + 1e-40L) << x[i];
    }
  }
}

TEST(DoubleLog, SpecialValuesLandOnTheirOwnElements) {
  const double inf = std::numeric_limits<double>::infinity();
  // Ordinary values stand among the special ones, so a result written to a neighbour's place, or a
  // special value that disturbs its neighbours, shows up in y[1] or y[8].
  const double x[9] = {0.0, 5.0, -0.0, -1.0, -inf, inf, std::numeric_limits<double>::quiet_NaN(), 4.9e-324, 7.0};
  for (const auto& v : ZVKS_VARIANTS(ownzvksLn_64f)) {
    if (!v.runnable) continue;
    double y[9];
    EXPECT_EQ(v.fn(x, y, 9), 2);
    EXPECT_EQ(y[0], -inf);
    EXPECT_NEAR(y[1], std::log(5.0), 1e-15);
    // -0, -1 and minus infinity share one result, the quiet NaN with its sign bit set. The NaN
    // that was passed in must stay positive, which tells the two apart.
    for (int k = 2; k <= 4; ++k) EXPECT_EQ(bitsOf(y[k]), 0xfff8000000000000u) << k;
    EXPECT_EQ(y[5], inf);
    EXPECT_TRUE(std::isnan(y[6]) && !std::signbit(y[6]));  // a NaN stays a NaN
    EXPECT_NEAR(y[7], std::log(4.9e-324), 1e-12);          // a subnormal number gets its logarithm
    EXPECT_NEAR(y[8], std::log(7.0), 1e-15);
    // This slice begins with 5, -0 and -1 and reports 4, while the whole array, which begins with
    // +0, reports 2.
    EXPECT_EQ(v.fn(x + 1, y, 3), 4);
    EXPECT_EQ(v.fn(x, y, 0), 0);
    float f[9];
    EXPECT_EQ(ZVKS_VARIANTS(ownzvksLn_64f32f)[4].fn(x, f, 9), 2);
    EXPECT_EQ(bitsOf(f[2]), 0xffc00000u);
    EXPECT_EQ(f[5], std::numeric_limits<float>::infinity());
  }
}

}  // namespace
