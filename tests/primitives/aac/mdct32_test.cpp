// The 32-bit MDCT core: its tables, its FFT and both transforms against their defining sums.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "aac/mdct32.h"
#include "mdct_reference.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;
using zvks_test::MdctCosines;

// The two table sets under test: kLong serves 1024 coefficients with a 512-point FFT of order 9,
// kShort 128 coefficients with a 64-point FFT of order 6. A transform must get its rotation,
// twiddles and swap list from the same set.
const auto& kLong = zvks::once::kMdct32Long;
const auto& kShort = zvks::once::kMdct32Short;

constexpr double kTwoPi = 6.283185307179586;

// Scales by 2^30 and truncates toward zero after adding a half. Positive values round to nearest,
// while negative fractions end one unit closer to zero: the order 6 table holds 209476638 but
// -209476637. Rounding symmetrically would break these comparisons.
int32_t ruleQ30(double v) { return int32_t(v * 1073741824.0 + 0.5); }

TEST(Mdct32Tables, FollowTheirRules) {
  EXPECT_EQ(kLong.rotation[0], 1073741745);
  EXPECT_EQ(kLong.rotation[1], 411775);
  EXPECT_EQ(kLong.rotation[2], 1073735429);
  EXPECT_EQ(kLong.rotation[3], 3705966);
  for (int k = 0; k < 512; ++k) {
    // The rotation holds cos and sin pairs at an eighth of a step past k, 512 pairs for the 2048
    // inputs.
    const double t = kTwoPi * (k + 0.125) / 2048;
    ASSERT_EQ(kLong.rotation[2 * k], ruleQ30(std::cos(t))) << k;
    ASSERT_EQ(kLong.rotation[2 * k + 1], ruleQ30(std::sin(t))) << k;
  }
  // Four runs of seven: cos u, cos 3u, sin u and sin 3u for u = 2 pi j / 64, j = 1 to 7. j = 0 is
  // left out.
  const int32_t order6[28] = {1068571464, 1053110176, 1027506862, 992008094, 946955747,  892783698,  830013654,
                              1027506862, 892783698,  681174602,  410903207, 105245103,  -209476637, -506158391,
                              105245103,  209476638,  311690799,  410903207, 506158392,  596538995,  681174602,
                              311690799,  596538995,  830013654,  992008094, 1068571464, 1053110176, 946955747};
  for (int i = 0; i < 28; ++i) EXPECT_EQ(kShort.fftTwiddles[i], order6[i]) << i;
  for (int j = 1; j < 64; ++j) {
    const double u = kTwoPi * j / 512;
    // The same four runs at order 9 have 63 entries each, hence the starts 0, 63, 126 and 189.
    ASSERT_EQ(kLong.fftTwiddles[j - 1], ruleQ30(std::cos(u)));
    ASSERT_EQ(kLong.fftTwiddles[63 + j - 1], ruleQ30(std::cos(3 * u)));
    ASSERT_EQ(kLong.fftTwiddles[126 + j - 1], ruleQ30(std::sin(u)));
    ASSERT_EQ(kLong.fftTwiddles[189 + j - 1], ruleQ30(std::sin(3 * u)));
  }
  // The list has two parts, each closed by a 0: six pairs, then three single entries.
  const uint8_t swap6[17] = {2, 16, 4, 8, 6, 24, 10, 20, 14, 28, 22, 26, 0, 30, 18, 12, 0};
  for (int i = 0; i < 17; ++i) EXPECT_EQ(kShort.swapList[i], swap6[i]) << i;
  EXPECT_EQ(kLong.swapList[0], 2);
  EXPECT_EQ(kLong.swapList[1], 128);
  EXPECT_EQ(kLong.swapList[4], 6);
  EXPECT_EQ(kLong.swapList[5], 192);
  EXPECT_EQ(kLong.swapList[112], 0);  // 56 pairs, then 15 fixed points and the closing 0
  EXPECT_NE(kLong.swapList[127], 0);
  EXPECT_EQ(kLong.swapList[128], 0);
}

std::vector<int32_t> randomValues(size_t count, int32_t bound, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int32_t> any(-bound, bound);
  std::vector<int32_t> v(count);
  for (auto& x : v) x = any(gen);
  return v;
}

TEST(Mdct32Fft, IsTheForwardDft) {
  for (const auto& fft : ZVKS_VARIANTS(ownzvksFftComplex_32sc)) {
    if (!fft.runnable) continue;
    for (int order : {6, 9}) {
      const auto& tables = order == 6 ? kShort.fftTwiddles.data() : kLong.fftTwiddles.data();
      const auto* swap = order == 6 ? kShort.swapList.data() : kLong.swapList.data();
      const int points = 1 << order;
      // At 2^19 even 512 inputs in phase sum to at most 2^28 * sqrt(2) in either part, so this
      // unscaled FFT cannot overflow 32 bits.
      const auto input = randomValues(size_t(2 * points), 1 << 19, uint32_t(order));
      Guarded<int32_t> data(input, 4);
      fft.fn(reinterpret_cast<Zvks32sc*>(data.data()), order, tables, swap);
      for (int k = 0; k < points; ++k) {
        std::complex<long double> sum = 0;
        for (int m = 0; m < points; ++m)
          sum += std::complex<long double>(input[size_t(2 * m)], input[size_t(2 * m + 1)]) *
                 std::polar(1.0L, -2 * 3.14159265358979323846264338327950288L * ((long long)m * k % points) / points);
        // Every product rounds toward minus infinity, a bias that the passes accumulate.
        ASSERT_NEAR(data.at(size_t(2 * k)), sum.real(), points / 4.0) << fft.level << " order " << order << " k " << k;
        ASSERT_NEAR(data.at(size_t(2 * k + 1)), sum.imag(), points / 4.0);
      }
      EXPECT_TRUE(data.guardsIntact());
    }
  }
}

template <int kN>
void expectForwardFollowsTheSum(decltype(&base_ownzvksMdctFwd_32s) fwd, const zvks::once::Mdct32Tables<kN>& t,
                                int32_t bound, uint32_t seed, size_t offset) {
  const MdctCosines cs(kN);
  // The transform runs in place on 2 * kN inputs, so a copy is kept for the reference and for the
  // check of the upper half.
  const auto input = randomValues(2 * kN, bound, seed);
  Guarded<int32_t> data(input, offset);
  fwd(data.data(), t.rotation.data(), t.fftTwiddles.data(), t.swapList.data(), kN, t.kOrder);
  const auto sums = zvks_test::mdctSums(cs, std::vector<long double>(input.begin(), input.end()));
  // A few units, and the headroom shift's lost bits for inputs near full scale.
  long double largest = 0;
  for (long double v : sums) largest = std::max(largest, std::fabs(v / kN));
  // The second term grows with the largest scaled coefficient: 1000000 gives 8 + 20 = 28 units.
  const double tolerance = 8.0 + 2e-5 * double(largest);
  for (int k = 0; k < kN; ++k) ASSERT_NEAR(data.at(size_t(k)), sums[size_t(k)] / kN, tolerance) << "k " << k;
  // Coefficients, scaled by 1 / kN, replace the first half only; the second half of the input must
  // survive unchanged.
  for (int i = kN; i < 2 * kN; ++i) ASSERT_EQ(data.at(size_t(i)), input[size_t(i)]);
  EXPECT_TRUE(data.guardsIntact());
}

TEST(Mdct32, ForwardFollowsTheSumWithAndWithoutHeadroom) {
  for (const auto& fwd : ZVKS_VARIANTS(ownzvksMdctFwd_32s)) {
    // Both table sets run with small inputs and with inputs up to 2^30, so each size is tested
    // with and without the shift.
    if (!fwd.runnable) continue;
    SCOPED_TRACE(fwd.level);
    expectForwardFollowsTheSum(fwd.fn, kShort, 1 << 20, 1, 0);  // the fold's magnitudes stay below 2^29
    expectForwardFollowsTheSum(fwd.fn, kShort, 1 << 30, 2, 8);  // headroom shifts
    expectForwardFollowsTheSum(fwd.fn, kLong, 1 << 16, 3, 4);
    expectForwardFollowsTheSum(fwd.fn, kLong, 1 << 30, 4, 12);
  }
}

template <int kN>
void expectInverseFollowsTheSum(decltype(&base_ownzvksMdctInv_32s) inv, const zvks::once::Mdct32Tables<kN>& t,
                                const std::vector<int32_t>& coefficients) {
  const MdctCosines cs(kN);
  Guarded<int32_t> data(coefficients, 8);
  inv(data.data(), t.rotation.data(), t.fftTwiddles.data(), t.swapList.data(), kN, t.kOrder);
  const auto y = zvks_test::inverseMdctSums(cs, std::vector<long double>(coefficients.begin(), coefficients.end()));
  // Of the 2 * kN samples that the full inverse defines, the transform writes kN: the first and
  // third quarters, scaled by 1 / 16.
  const int h = kN / 2;
  // Every product rounds toward minus infinity; the FFT's bin 0 gathers that bias from all its passes.
  const double tolerance = 4.0 + kN / 16.0;
  // The tolerance works out as 12 for kN = 128 and 68 for kN = 1024. The last check in the loop
  // concerns the reference itself: its second quarter is the first one reversed and negated, so
  // leaving it out loses nothing.
  for (int j = 0; j < h; ++j) {
    ASSERT_NEAR(data.at(size_t(j)), y[size_t(j)] / 16, tolerance) << "j " << j;
    ASSERT_NEAR(data.at(size_t(h + j)), y[size_t(kN + j)] / 16, tolerance) << "j " << j;
    ASSERT_NEAR(y[size_t(kN - 1 - j)], -y[size_t(j)], 1e-6L * (1 + std::fabs(y[size_t(j)])));
  }
  EXPECT_TRUE(data.guardsIntact());
}

TEST(Mdct32, InverseFollowsTheSum) {
  for (const auto& inv : ZVKS_VARIANTS(ownzvksMdctInv_32s)) {
    if (!inv.runnable) continue;
    SCOPED_TRACE(inv.level);
    std::vector<int32_t> single(128, 0);
    // A lone coefficient gives a single cosine, which makes a wrong index or sign easier to
    // recognise than random input does.
    single[5] = 1 << 20;
    expectInverseFollowsTheSum(inv.fn, kShort, single);
    expectInverseFollowsTheSum(inv.fn, kShort, randomValues(128, 1 << 20, 5));
    expectInverseFollowsTheSum(inv.fn, kLong, randomValues(1024, 1 << 18, 6));
    std::vector<int32_t> zeros(1024, 0);
    Guarded<int32_t> data(zeros, 0);
    inv.fn(data.data(), kLong.rotation.data(), kLong.fftTwiddles.data(), kLong.swapList.data(), 1024, 9);
    // Zeros must come out exact, without a tolerance, as a product with zero has nothing to round.
    for (int i = 0; i < 1024; ++i) ASSERT_EQ(data.at(size_t(i)), 0);
  }
}

}  // namespace
