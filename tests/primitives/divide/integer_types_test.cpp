// Tests of the complex 16-bit, 8-bit and mixed-width divisions against exact integer quotients.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "divide/element_types.h"
#include "primitives/divide/exact_quotient.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::exactQuotient;
using zvks_test::Guarded;

// The rounded value of num * 2^-scale / den, saturated to T; at an exact half, where a product of rounded
// factors may land on either side, both neighbours pass.
template <typename T>
::testing::AssertionResult roundedQuotient(int got, int64_t num, int64_t den, int scale) {
  // With 128-bit values the scaled fraction stays exact. A byte sum scaled by 2^60, or a 16-bit
  // complex numerator near 2^31 scaled by 2^40, would overflow int64_t.
  __int128 n = num, d = den;
  // The power of two multiplies whichever side keeps the fraction integral, so nothing is rounded
  // before the comparison.
  if (scale >= 0)
    d *= static_cast<__int128>(1) << scale;
  else
    n *= static_cast<__int128>(1) << -scale;
  // A positive denominator makes the sign of the remainder depend on n alone, which the floor
  // correction below relies on.
  if (d < 0) n = -n, d = -d;
  __int128 floor = n / d, r = n % d;
  // C++ division truncates toward zero, so a negative remainder means the quotient is one too
  // high. For -7 / 2 it gives -3 and -1, which become floor -4 and remainder 1.
  if (r < 0) floor -= 1, r += d;
  const T even = exactQuotient<T>(num, den, scale);
  // After the correction r lies in 0 .. d - 1, so this equality is the exact tie test. For 7 / 2
  // the floor is 3 and the remainder 1, and both 3 and 4 pass.
  const bool half = 2 * r == d;
  if (got == even || (half && (got == zvks_test::saturated<T>(floor) || got == zvks_test::saturated<T>(floor + 1))))
    return ::testing::AssertionSuccess();
  // Widening to int makes an 8-bit result print as a number instead of a character.
  return ::testing::AssertionFailure() << got << " for " << num << " / " << den << " at scale " << scale << ", want "
                                       << int{even};
}

// Checks x / c as x * conj(c) / |c|^2, one real fraction for each component. None of the constants
// is zero, so the denominator handed to roundedQuotient is never zero.
TEST(ComplexDivision, ByConstantMatchesTheExactQuotients) {
  std::mt19937 gen(11);
  const std::vector<int16_t> parts = zvks_test::boundaryValues<int16_t>(4000, 12);
  std::vector<Zvks16sc> x(parts.size() / 2);
  for (size_t i = 0; i < x.size(); ++i) x[i] = {parts[2 * i], parts[2 * i + 1]};
  const Zvks16sc constants[] = {{0, 1}, {2, 0}, {3, 4}, {-32768, -32768}, {1, -32768}, {-32768, 5}, {-7, 300}};
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivC_16sc)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const Zvks16sc c : constants) {
      for (const int scale : {-40, -16, -15, -3, 0, 1, 5, 20}) {
        std::vector<Zvks16sc> out(x.size());
        v.fn(x.data(), c, out.data(), static_cast<int>(x.size()), scale);
        // The terms are widened before multiplying. For c = (-32768, -32768) the sum is 2^30 +
        // 2^30 = 2^31, one more than a 32-bit int holds.
        const int64_t den = int64_t{c.re} * c.re + int64_t{c.im} * c.im;
        for (size_t i = 0; i < x.size(); ++i) {
          const int64_t re = int64_t{x[i].re} * c.re + int64_t{x[i].im} * c.im;
          const int64_t im = int64_t{x[i].im} * c.re - int64_t{x[i].re} * c.im;
          ASSERT_TRUE(roundedQuotient<int16_t>(out[i].re, re, den, scale)) << "element " << i;
          ASSERT_TRUE(roundedQuotient<int16_t>(out[i].im, im, den, scale)) << "element " << i;
        }
      }
    }
  }
}

// The kernel takes the divisors first and the dividends second, and its return value reports
// whether a zero divisor was met.
TEST(ComplexDivision, ElementWiseMatchesTheExactQuotients) {
  const std::vector<int16_t> a = zvks_test::boundaryValues<int16_t>(2000, 21);
  const std::vector<int16_t> b = zvks_test::boundaryValues<int16_t>(2000, 22);
  std::vector<Zvks16sc> divisor(1000), dividend(1000);
  for (size_t i = 0; i < divisor.size(); ++i) {
    divisor[i] = {b[2 * i], b[2 * i + 1]};
    dividend[i] = {a[2 * i], a[2 * i + 1]};
  }
  // A planted zero divisor makes the nonzero return value below certain. The next element divides
  // the most negative pair by itself, where the real numerator and the denominator both reach 2^31
  // and the quotient is 1 at scale 0.
  divisor[7] = {0, 0};
  divisor[8] = {-32768, -32768};
  dividend[8] = {-32768, -32768};
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_16sc)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const int scale : {-30, -16, -1, 0, 3, 20}) {
      std::vector<Zvks16sc> out(divisor.size());
      EXPECT_NE(v.fn(divisor.data(), dividend.data(), out.data(), 1000, scale), 0);
      for (size_t i = 0; i < out.size(); ++i) {
        const int64_t br = divisor[i].re, bi = divisor[i].im, ar = dividend[i].re, ai = dividend[i].im;
        // A zero divisor must give zero in both parts whatever the dividend is. It is handled
        // before roundedQuotient, which would otherwise divide by zero.
        if (br == 0 && bi == 0) {
          EXPECT_EQ(out[i].re, 0);
          EXPECT_EQ(out[i].im, 0);
          continue;
        }
        ASSERT_TRUE(roundedQuotient<int16_t>(out[i].re, ar * br + ai * bi, br * br + bi * bi, scale)) << i;
        ASSERT_TRUE(roundedQuotient<int16_t>(out[i].im, br * ai - ar * bi, br * br + bi * bi, scale)) << i;
      }
      // Starting at element 8 leaves the zero at element 7 out, so the same buffers must now give
      // the return value 0. This overwrites out[0], so it has to follow the loop.
      EXPECT_EQ(v.fn(divisor.data() + 8, dividend.data() + 8, out.data(), 1, scale), 0);
    }
  }
}

// Runs each level over several scales and output positions, then pins single elements whose
// results can be worked out by hand.
TEST(MixedDivision, MatchesTheExactQuotientsInEveryPositionAndDesign) {
  const std::vector<int16_t> divisors = zvks_test::boundaryValues<int16_t>(300, 31);
  const std::vector<int32_t> dividends = zvks_test::boundaryValues<int32_t>(300, 32);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_32s16s)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const int scale : {-31, -1, 0, 1, 2, 17, 40}) {
      for (const size_t offset : {0, 2, 4, 6}) {
        Guarded<int16_t> out(divisors.size(), offset);
        const int result =
            v.fn(divisors.data(), dividends.data(), out.data(), static_cast<int>(divisors.size()), scale);
        // The nonzero result is expected because the divisors include a zero, so this check
        // depends on boundaryValues supplying one.
        EXPECT_NE(result, 0);
        EXPECT_TRUE(out.guardsIntact());
        for (size_t i = 0; i < divisors.size(); ++i) {
          // With no finite quotient, the expected value follows from the sign of the dividend
          // alone: 0, 1 or -1 is passed to zeroDivisorValue.
          if (divisors[i] == 0)
            ASSERT_EQ(out.at(i),
                      zvks_test::zeroDivisorValue<int16_t>(dividends[i] == 0 ? 0 : (dividends[i] > 0 ? 1 : -1)));
          else
            ASSERT_TRUE(roundedQuotient<int16_t>(out.at(i), dividends[i], divisors[i], scale)) << i;
        }
      }
    }
    // Used pairwise at scale 0: 7 / 2 = 3.5 goes to the even 4, INT32_MIN / -1 = 2^31 does not fit
    // even 32 bits and saturates to 32767, and 100000 / 1 saturates too.
    const int16_t d[] = {2, -1, 1, 2};
    const int32_t x[] = {7, INT32_MIN, 100000, 5};
    int16_t q[4];
    EXPECT_EQ(v.fn(d, x, q, 1, 0), 0);
    EXPECT_EQ(q[0], 4);
    v.fn(d + 1, x + 1, q, 1, 0);
    EXPECT_EQ(q[0], 32767);
    v.fn(d + 2, x + 2, q, 1, 0);
    EXPECT_EQ(q[0], 32767);
    const int16_t one = 1;
    const int32_t three = 3, seven = 7;
    // Scale 1 halves the quotient, so 3 and 7 become the ties 1.5 and 3.5. Their even neighbours 2
    // and 4 are required exactly here, while roundedQuotient would accept either side.
    v.fn(&one, &three, q, 1, 1);
    EXPECT_EQ(q[0], 2);
    v.fn(&one, &seven, q, 1, 1);
    EXPECT_EQ(q[0], 4);
  }
}

TEST(ByteDivision, ElementWiseMatchesTheExactQuotients) {
  const std::vector<uint8_t> d = zvks_test::boundaryValues<uint8_t>(203, 41);
  const std::vector<uint8_t> n = zvks_test::boundaryValues<uint8_t>(203, 42);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDiv_8u)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (int scale = -40; scale <= 12; ++scale) {
      for (const size_t offset : {0, 3}) {
        Guarded<uint8_t> out(d.size(), offset);
        EXPECT_EQ(v.fn(d.data(), n.data(), out.data(), static_cast<int>(d.size()), scale), 1);
        EXPECT_TRUE(out.guardsIntact());
        for (size_t i = 0; i < d.size(); ++i) {
          // A zero divisor gives 0 for 0 / 0 and the largest byte for a positive dividend.
          if (d[i] == 0)
            ASSERT_EQ(out.at(i), n[i] == 0 ? 0 : 255);
          else
            ASSERT_TRUE(roundedQuotient<uint8_t>(out.at(i), n[i], d[i], scale < -60 ? -60 : scale)) << i;
        }
      }
    }
    // None of these divisors is zero, so the return value must be 0. The second quotient, 200 / 3
    // = 66.67, rounds up to 67.
    const uint8_t divisors[] = {2, 3, 1};
    const uint8_t dividends[] = {7, 200, 200};
    uint8_t q[3];
    EXPECT_EQ(v.fn(divisors, dividends, q, 3, 0), 0);
    EXPECT_EQ(q[0], 4);  // a single element rounds 3.5 to even
    EXPECT_EQ(q[1], 67);
    // Scale -1 doubles the quotient: 200 / 1 becomes 400, which saturates to 255.
    v.fn(divisors + 2, dividends + 2, q, 1, -1);
    EXPECT_EQ(q[0], 255);
  }
}

// Covers the full range of byte dividends for each constant, with scales far beyond the width of
// the type.
TEST(ByteDivision, ByConstantMatchesTheExactQuotients) {
  std::vector<uint8_t> x(256);
  for (int i = 0; i < 256; ++i) x[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  for (const auto& v : ZVKS_VARIANTS(ownzvksDivC_8u)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (const uint8_t c : {1, 2, 3, 7, 128, 255}) {
      for (const int scale : {-200, -30, -23, -8, -2, 0, 1, 8, 9, 126, 1000}) {
        std::vector<uint8_t> out(256);
        v.fn(x.data(), c, out.data(), 256, scale);
        // The reference clamps the scale to -60 .. 60, because shifting a 128-bit one by 200 or
        // 1000 is undefined. The answer does not change: at -60 even 1 / 255 saturates, and at 60
        // even 255 / 1 rounds to 0.
        for (int i = 0; i < 256; ++i)
          ASSERT_TRUE(roundedQuotient<uint8_t>(out[static_cast<size_t>(i)], i, c,
                                               scale < -60 ? -60 : (scale > 60 ? 60 : scale)))
              << int{c} << " " << scale;
      }
    }
  }
}

}  // namespace
