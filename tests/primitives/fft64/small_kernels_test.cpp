// small_kernels_test.cpp: the fixed-size real transforms of 1 to 32 points, through the inner spec and pinned.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "fft64/avx_complex_small_kernels.h"
#include "fft64/internal.h"
#include "fft64/small_kernels.h"
#include "reference.h"
#include "support/guarded.h"

namespace {

// Checks the fixed-size real and complex kernels in three ways. Seeded random signals go through a
// kernel and through the long double reference, and the relative L2 distance must stay within a
// few units of 2^-53. Results that should agree exactly, such as in place against out of place or
// a scaled kernel against its plain form, are compared for equality. Impulses bring single stored
// constants to the output, where their bit patterns are pinned. The first test goes through an
// initialised spec; the later ones call kernels directly or through the dispatch tables, where
// real spectra use a different element order.
constexpr int kFlags[] = {zvksFftDivFwdByN, zvksFftDivInvByN, zvksFftDivBySqrtN, zvksFftNoDiv};

// Comparing patterns is stricter than comparing doubles: it tells +0.0 from -0.0 and lets a NaN
// equal itself.
uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }

TEST(SmallRealKernels, AccurateInPlaceAndScaledAtEveryOrder) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> dist(-1, 1);
  for (int order = 0; order <= 5; ++order) {
    const size_t n = size_t{1} << order;
    std::vector<double> x(n);
    for (double& v : x) v = dist(rng);
    const std::vector<long double> xl(x.begin(), x.end());
    for (int flag : kFlags) {
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      int specBytes, initBytes, workBytes;
      ASSERT_EQ(base_ownzvksFftGetSizeReal_64f(order, flag, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
      // The spec has the same size at every order and flag tested here, so nothing in it grows
      // with the transform length.
      EXPECT_EQ(specBytes, 168);
      // No init or work memory is asked for, which is why Init and both transforms below are given
      // null for those buffers.
      EXPECT_EQ(initBytes + workBytes, 0);
      // The spec is placed in this storage, so the buffer has to outlive each transform that uses
      // the pointer.
      std::vector<uint8_t> buffer(specBytes);
      ZvksFftSpecReal_64f* spec = nullptr;
      ASSERT_EQ(base_ownzvksFftInitReal_64f(&spec, order, flag, 0, buffer.data(), nullptr), zvksStsOk);
      const fft64_test::FlagScales scales = fft64_test::flagScales(flag, n);
      // Two rounding units per radix-2 stage: order 5 allows 10 * 2^-53, about 1.1e-15. Order 0
      // has no stage and counts as one, since the bound would otherwise be zero.
      const long double bound = 2.0L * (order == 0 ? 1 : order) * 0x1p-53L;
      for (const bool forward : {true, false}) {
        // The same random values serve as signal and as spectrum. N reals in the order R0, R1, I1,
        // ..., R(N/2) describe a full conjugate-symmetric spectrum with nothing redundant, so the
        // inverse needs no specially prepared input.
        std::vector<long double> want = forward ? fft64_test::realForward(xl) : fft64_test::realInverse(xl);
        // The reference is unscaled, so the factor that the flag gives this direction is applied
        // here, in long double, before the comparison.
        for (long double& v : want) v *= forward ? scales.forward : scales.inverse;
        std::vector<double> y(n), z(x);
        const auto run = forward ? base_ownzvksFftFwdReal_64f : base_ownzvksFftInvReal_64f;
        ASSERT_EQ(run(x.data(), y.data(), spec, nullptr), zvksStsOk);
        ASSERT_EQ(run(z.data(), z.data(), spec, nullptr), zvksStsOk);
        // The in-place run overwrote its own input z, so a kernel that stored a result before
        // loading an input it still needed would differ here.
        EXPECT_EQ(z, y);
        EXPECT_LE(fft64_test::relativeL2(y, want), bound) << forward;
      }
    }
  }
}

// An error bound cannot tell neighbouring doubles apart, but an impulse of 1 can: the constant is
// multiplied by one and added to zeros, so it reaches the output unrounded. Called directly, these
// kernels keep R(N/2) at element 1, so X1 is at elements 2 and 3, not at 1 and 2 as in the
// interface order used through the spec.
TEST(SmallRealKernels, PinnedImpulsesHoldTheConstantsAndGroupings) {
  // Forward 8 points of x1 = 1: R1 = d0 + sqrt(1/2) (d1 - d3), the nearest double to sqrt(1/2).
  std::vector<double> x(8, 0.0), y(8);
  x[1] = 1.0;
  base_ownzvksFftFwdSmall_64f_Order3(x.data(), y.data());
  EXPECT_EQ(bits(y[2]), 0x3FE6A09E667F3BCDu);
  EXPECT_EQ(bits(y[3]), 0xBFE6A09E667F3BCDu);
  // Inverse 8 points of I1 = 1: x1 = sqrt(2) (m1 - P1) = -sqrt(2).
  std::vector<double> s(8, 0.0);
  // Element 3 is I1. With its conjugate partner it gives x[j] = -2 sin(2 pi j/8), which is
  // -sqrt(2) at j = 1 and -2 at j = 2.
  s[3] = 1.0;
  base_ownzvksFftInvSmall_64f_Order3(s.data(), y.data());
  EXPECT_EQ(bits(y[1]), 0xBFF6A09E667F3BCDu);
  EXPECT_EQ(y[2], -2.0);
  // Forward 32 points of x1 = 1: X1 = (cos pi/16, -sin pi/16) with sin pi/16 one unit below the nearest double.
  std::vector<double> x32(32, 0.0), y32(32);
  x32[1] = 1.0;
  base_ownzvksFftFwdSmall_64f_Order5(x32.data(), y32.data());
  EXPECT_EQ(bits(y32[2]), 0x3FEF6297CFF75CB0u);
  // The pattern ends in 0A where the nearest double ends in 0B. Recomputing the constant with a
  // correctly rounded sine would therefore fail here.
  EXPECT_EQ(bits(y32[3]), 0xBFC8F8B83C69A60Au);
  // Scaled 1- and 2-point kernels; the plain 1-point kernel copies bits, a NaN included.
  const double nan = std::bit_cast<double>(uint64_t{0x7FF8000000000123u});
  double one = 0.0;
  ownzvksFftSmall_64f_Order0(&nan, &one);
  // A NaN compares unequal to itself, so only the patterns can show that its payload 0x123 came
  // through.
  EXPECT_EQ(bits(one), bits(nan));
  const double three = 3.0;
  ownzvksFftSmall_64f_Order0_Scaled(&three, &one, 0.25);
  EXPECT_EQ(one, 0.75);
  // In place, (5 + 2) / 2 = 3.5 and (5 - 2) / 2 = 1.5. Both inputs must be read before the first
  // store: with 3.5 already in element 0 the second result would be 0.75.
  double pair[2] = {5.0, 2.0};
  ownzvksFftSmall_64f_Order1_Scaled(pair, pair, 0.5);
  EXPECT_EQ(pair[0], 3.5);
  EXPECT_EQ(pair[1], 1.5);
  // A scaled kernel with a power-of-two factor is the plain result times it, at every size.
  std::mt19937 rng(9);
  std::uniform_real_distribution<double> dist(-1, 1);
  std::vector<double> r(32), plain(32), scaled(32);
  for (double& v : r) v = dist(rng);
  base_ownzvksFftInvSmall_64f_Order5(r.data(), plain.data());
  base_ownzvksFftInvSmall_64f_Order5_Scaled(r.data(), scaled.data(), 1.0 / 32);
  // Division by 32 only lowers the exponent at these magnitudes, so equality holds whether the
  // kernel applies its factor to inputs or to outputs.
  for (int k = 0; k < 32; ++k) EXPECT_EQ(scaled[k], plain[k] / 32) << k;
  // The 16-point kernels use the first half of the 32-element arrays. The upper halves still hold
  // the 32-point results, so the loop below stops at 16.
  base_ownzvksFftFwdSmall_64f_Order4(r.data(), plain.data());
  base_ownzvksFftFwdSmall_64f_Order4_Scaled(r.data(), scaled.data(), 1.0 / 16);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(scaled[k], plain[k] / 16) << k;
}

using ComplexKernel = void (*)(const double*, double*);
using ComplexKernelScaled = void (*)(const double*, double*, double);

TEST(ComplexKernels32, EveryLevelTransformsAndPinsItsConstants) {
  // The three arrays share one index: base, u8, n8, y8, e9. The test for level 2 below picks out
  // n8 by that position, so a level added or moved must change in all three arrays, in that test
  // and in the loop bound.
  const ComplexKernel fwd[] = {base_ownzvksFftFwdSmall_64fc_Order5, u8_ownzvksFftFwdSmall_64fc_Order5,
                               n8_ownzvksFftFwdSmall_64fc_Order5, y8_ownzvksFftFwdSmall_64fc_Order5,
                               e9_ownzvksFftFwdSmall_64fc_Order5};
  const ComplexKernel inv[] = {base_ownzvksFftInvSmall_64fc_Order5, u8_ownzvksFftInvSmall_64fc_Order5,
                               n8_ownzvksFftInvSmall_64fc_Order5, y8_ownzvksFftInvSmall_64fc_Order5,
                               e9_ownzvksFftInvSmall_64fc_Order5};
  const ComplexKernelScaled fwdScaled[] = {
      base_ownzvksFftFwdSmall_64fc_Order5_Scaled, u8_ownzvksFftFwdSmall_64fc_Order5_Scaled,
      n8_ownzvksFftFwdSmall_64fc_Order5_Scaled, y8_ownzvksFftFwdSmall_64fc_Order5_Scaled,
      e9_ownzvksFftFwdSmall_64fc_Order5_Scaled};
  std::mt19937 rng(32);
  std::uniform_real_distribution<double> dist(-1, 1);
  std::vector<double> x(64);
  for (double& v : x) v = dist(rng);
  // The base results are taken before the loop as the yardstick for the other levels; at level 0
  // the comparison is of base with itself.
  std::vector<double> baseFwd(64), baseInv(64);
  fwd[0](x.data(), baseFwd.data());
  inv[0](x.data(), baseInv.data());
  for (int level = 0; level < 5; ++level) {
    SCOPED_TRACE(level);
    for (const bool forward : {true, false}) {
      const std::vector<long double> flat = fft64_test::dftInterleaved(x, forward ? -1 : 1);
      std::vector<double> y(64), w(x);
      (forward ? fwd : inv)[level](x.data(), y.data());
      (forward ? fwd : inv)[level](w.data(), w.data());
      EXPECT_EQ(w, y);
      // Ten units are two for each of the five radix-2 stages. For n8 this bound is the only check
      // on random data against an outside result, as it is exempt from matching base.
      EXPECT_LE(fft64_test::relativeL2(y, flat), 10 * 0x1p-53L);
      // The u8, y8 and e9 members give the base bits (finite inputs, up to the sign of a zero).
      if (level != 2) {
        EXPECT_EQ(y, forward ? baseFwd : baseInv);
      }
    }
    // An impulse at 1: X1 = (cos pi/16, -sin pi/16 one unit low); the quarter turns exact.
    std::vector<double> impulse(64, 0.0), y(64);
    // Values are interleaved (re, im), so index 2 is the real part of element 1.
    impulse[2] = 1.0;
    fwd[level](impulse.data(), y.data());
    EXPECT_EQ(bits(y[2]), 0x3FEF6297CFF75CB0u);
    EXPECT_EQ(bits(y[3]), 0xBFC8F8B83C69A60Au);
    // Elements 8, 16 and 24 of the forward result are e^(-2 pi i k/32) = -i, -1 and +i. A quarter
    // turn done by swapping and negating gives them exactly, while one done by a rounded cosine
    // would leave a tiny residue instead of 0.
    EXPECT_EQ(y[16], 0.0);
    EXPECT_EQ(y[17], -1.0);
    EXPECT_EQ(y[32], -1.0);
    EXPECT_EQ(y[49], 1.0);
    // Factor 0.5 on the impulse 1 + 2i at 0 gives 0.5 + i everywhere; factor 1 gives the plain bits.
    std::vector<double> one(64, 0.0);
    one[0] = 1.0;
    one[1] = 2.0;
    fwdScaled[level](one.data(), y.data(), 0.5);
    for (int k = 0; k < 32; ++k) {
      EXPECT_EQ(y[2 * k], 0.5);
      EXPECT_EQ(y[2 * k + 1], 1.0);
    }
    // Random data tests factor 1 harder than the impulse does, because here the order of the
    // roundings also shows.
    std::vector<double> plain(64);
    fwd[level](x.data(), plain.data());
    fwdScaled[level](x.data(), y.data(), 1.0);
    EXPECT_EQ(y, plain);
  }
}

}  // namespace

namespace {

// A fixed-size complex kernel and its scaled form.
struct ComplexCase {
  int points;
  // Selects the sign of the reference exponent, -1 when forward. At 1 and 2 points both signs give
  // the same transform, so there either value fits.
  bool forward;
  ComplexKernel plain;
  ComplexKernelScaled scaled;
};

// A factor of 1 gives the plain bits y of x, and a power of two scales them exactly.
void expectScaledByExactFactors(const ComplexCase& c, const std::vector<double>& x, const std::vector<double>& y) {
  // The caller must pass as y what c.plain gave for this same x.
  std::vector<double> s(x.size());
  c.scaled(x.data(), s.data(), 1.0);
  EXPECT_EQ(s, y);
  // At these magnitudes 0.25 changes only exponents, so scaling commutes with each rounding and
  // the comparison can be exact.
  c.scaled(x.data(), s.data(), 0.25);
  for (size_t k = 0; k < s.size(); ++k) EXPECT_EQ(s[k], y[k] * 0.25) << k;
}

TEST(ComplexKernelsUpTo16, TransformInPlaceAndScaled) {
  // Kernels of 1 and 2 points have no direction in their twiddles, so one function serves both
  // ways. The row of 2 forward points pairs the plain kernel of n8 with the scaled one of e9,
  // which makes the exact comparisons reach across levels as well.
  const ComplexCase cases[] = {
      {1, false, ownzvksFftSmall_64fc_Order0, ownzvksFftSmall_64fc_Order0_Scaled},
      {2, false, ownzvksFftSmall_64fc_Order1, ownzvksFftSmall_64fc_Order1_Scaled},
      {2, true, n8_ownzvksFftSmall_64fc_Order1, e9_ownzvksFftSmall_64fc_Order1_Scaled},
      {4, false, base_ownzvksFftInvSmall_64fc_Order2, base_ownzvksFftInvSmall_64fc_Order2_Scaled},
      {4, true, base_ownzvksFftFwdSmall_64fc_Order2, base_ownzvksFftFwdSmall_64fc_Order2_Scaled},
      {4, false, n8_ownzvksFftInvSmall_64fc_Order2, n8_ownzvksFftInvSmall_64fc_Order2_Scaled},
      {4, true, e9_ownzvksFftFwdSmall_64fc_Order2, e9_ownzvksFftFwdSmall_64fc_Order2_Scaled},
      {8, false, base_ownzvksFftInvSmall_64fc_Order3, base_ownzvksFftInvSmall_64fc_Order3_Scaled},
      {8, true, y8_ownzvksFftFwdSmall_64fc_Order3, y8_ownzvksFftFwdSmall_64fc_Order3_Scaled},
      {16, false, u8_ownzvksFftInvSmall_64fc_Order4, u8_ownzvksFftInvSmall_64fc_Order4_Scaled},
      {16, true, base_ownzvksFftFwdSmall_64fc_Order4, base_ownzvksFftFwdSmall_64fc_Order4_Scaled},
      {16, true, y8_ownzvksFftFwdSmall_64fc_Order4, y8_ownzvksFftFwdSmall_64fc_Order4_Scaled},
      {8, false, n8_ownzvksFftInvSmall_64fc_Order3, n8_ownzvksFftInvSmall_64fc_Order3_Scaled},
      {16, false, n8_ownzvksFftInvSmall_64fc_Order4, n8_ownzvksFftInvSmall_64fc_Order4_Scaled},
      {8, true, n8_ownzvksFftFwdSmall_64fc_Order3, n8_ownzvksFftFwdSmall_64fc_Order3_Scaled},
      {16, true, n8_ownzvksFftFwdSmall_64fc_Order4, n8_ownzvksFftFwdSmall_64fc_Order4_Scaled},
  };
  std::mt19937 rng(16);
  std::uniform_real_distribution<double> dist(-1, 1);
  for (const ComplexCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << (c.forward ? " forward" : " inverse"));
    std::vector<double> x(2 * c.points);
    for (double& v : x) v = dist(rng);
    const std::vector<long double> flat = fft64_test::dftInterleaved(x, c.forward ? -1 : 1);
    std::vector<double> y(2 * c.points), w(x);
    c.plain(x.data(), y.data());
    c.plain(w.data(), w.data());
    EXPECT_EQ(w, y);
    // Eight units are two per stage at 16 points; the smaller sizes share that limit and so have
    // more room.
    EXPECT_LE(fft64_test::relativeL2(y, flat), 8 * 0x1p-53L);
    expectScaledByExactFactors(c, x, y);
  }
}

// Impulses at element 1: the stored constants exactly, the nearest doubles to sqrt(1/2), cos and sin of pi/8.
TEST(ComplexKernelsUpTo16, ImpulsesPinTheirConstants) {
  std::vector<double> x16(32, 0.0), y16(32);
  x16[2] = 1.0;
  base_ownzvksFftInvSmall_64fc_Order4(x16.data(), y16.data());
  // The inverse gives e^(+2 pi i k/16). Element 1 is (cos pi/8, sin pi/8), element 2 has sqrt(1/2)
  // twice, and element 3 has the constants of element 1 swapped, because cos 3 pi/8 = sin pi/8.
  EXPECT_EQ(bits(y16[2]), 0x3FED906BCF328D46u);
  EXPECT_EQ(bits(y16[3]), 0x3FD87DE2A6AEA963u);
  EXPECT_EQ(bits(y16[4]), 0x3FE6A09E667F3BCDu);
  EXPECT_EQ(bits(y16[5]), 0x3FE6A09E667F3BCDu);
  EXPECT_EQ(bits(y16[6]), 0x3FD87DE2A6AEA963u);
  EXPECT_EQ(bits(y16[7]), 0x3FED906BCF328D46u);
  std::vector<double> x8(16, 0.0), y8(16);
  x8[2] = 1.0;
  base_ownzvksFftInvSmall_64fc_Order3(x8.data(), y8.data());
  EXPECT_EQ(bits(y8[2]), 0x3FE6A09E667F3BCDu);
  EXPECT_EQ(y8[4], 0.0);
  EXPECT_EQ(y8[5], 1.0);
  EXPECT_EQ(bits(y8[6]), 0xBFE6A09E667F3BCDu);
  base_ownzvksFftFwdSmall_64fc_Order3(x8.data(), y8.data());
  // Forward is the conjugate of the inverse for a real impulse, so the imaginary parts change sign
  // and the real parts stay.
  EXPECT_EQ(bits(y8[3]), 0xBFE6A09E667F3BCDu);
  EXPECT_EQ(y8[5], -1.0);
  // The forward 16-point kernels of every level but e9: W^1 = (cos pi/8, -sin pi/8), W^2 = (c, -c), W^4 = -i.
  for (const ComplexKernel fwd16 :
       {base_ownzvksFftFwdSmall_64fc_Order4, u8_ownzvksFftFwdSmall_64fc_Order4, n8_ownzvksFftFwdSmall_64fc_Order4}) {
    fwd16(x16.data(), y16.data());
    EXPECT_EQ(bits(y16[2]), 0x3FED906BCF328D46u);
    EXPECT_EQ(bits(y16[3]), 0xBFD87DE2A6AEA963u);
    EXPECT_EQ(bits(y16[4]), 0x3FE6A09E667F3BCDu);
    EXPECT_EQ(bits(y16[5]), 0xBFE6A09E667F3BCDu);
    EXPECT_EQ(y16[8], 0.0);
    EXPECT_EQ(y16[9], -1.0);
  }
  // The n8 members: 8 points x1 = 1 turn by the nearest sqrt(1/2); 16 points inverse by cos and sin of pi/8.
  n8_ownzvksFftFwdSmall_64fc_Order3(x8.data(), y8.data());
  EXPECT_EQ(bits(y8[2]), 0x3FE6A09E667F3BCDu);
  EXPECT_EQ(bits(y8[3]), 0xBFE6A09E667F3BCDu);
  n8_ownzvksFftInvSmall_64fc_Order3(x8.data(), y8.data());
  // Element 3 of the inverse is e^(3 pi i/4), hence a negative real and a positive imaginary part
  // of the same size.
  EXPECT_EQ(bits(y8[6]), 0xBFE6A09E667F3BCDu);
  EXPECT_EQ(bits(y8[7]), 0x3FE6A09E667F3BCDu);
  n8_ownzvksFftInvSmall_64fc_Order4(x16.data(), y16.data());
  EXPECT_EQ(bits(y16[2]), 0x3FED906BCF328D46u);
  EXPECT_EQ(bits(y16[7]), 0x3FED906BCF328D46u);
}

// Every entry of every block of both tables transforms its size in its table's direction.
TEST(SmallKernelTables, EveryBlockHoldsItsTransformsInTheirPlaces) {
  std::mt19937 rng(122);
  std::uniform_real_distribution<double> dist(-1, 1);
  // The index k is both the table position and the log2 of the length, so a kernel stored under
  // the wrong size or direction misses the reference. The block is a generic parameter, and
  // complexEntries says how many complex orders it is checked for.
  auto check = [&](const auto& block, bool forward, int complexEntries) {
    for (int k = 0; k <= 5; ++k) {
      SCOPED_TRACE(testing::Message() << "real 2^" << k);
      const size_t n = size_t{1} << k;
      std::vector<double> x(n);
      for (double& v : x) v = dist(rng);
      // Nyquist-second on the kernels' side; the reference speaks Nyquist-last.
      std::vector<long double> want;
      if (forward) {
        const auto last = fft64_test::realForward(std::vector<long double>(x.begin(), x.end()));
        want = last;
        // Moves R(N/2) from last to second: for n = 4, R0 R1 I1 R2 becomes R0 R2 R1 I1. One point
        // has only R0 and is left alone, since the range between the first and last element would
        // be invalid.
        if (n >= 2) {
          want.assign(1, last[0]);
          want.push_back(last[n - 1]);
          want.insert(want.end(), last.begin() + 1, last.end() - 1);
        }
      } else {
        std::vector<long double> last(x.begin(), x.end());
        // The opposite move for inverse input: x holds R0 R2 R1 I1 and the reference needs R0 R1
        // I1 R2.
        if (n >= 2) {
          last.assign(1, x[0]);
          last.insert(last.end(), x.begin() + 2, x.end());
          last.push_back(x[1]);
        }
        want = fft64_test::realInverse(last);
      }
      std::vector<double> y(n), s(n);
      block.real[k](x.data(), y.data());
      block.realScaled[k](x.data(), s.data(), 0.5);
      // One limit for all sizes, equal to two units per stage at 64 points, the largest complex
      // entry.
      EXPECT_LE(fft64_test::relativeL2(y, want), 12 * 0x1p-53L);
      for (size_t i = 0; i < n; ++i) EXPECT_EQ(s[i], 0.5 * y[i]) << i;
    }
    for (int k = 0; k < complexEntries; ++k) {
      SCOPED_TRACE(testing::Message() << "complex 2^" << k);
      const size_t n = size_t{1} << k;
      std::vector<double> x(2 * n);
      for (double& v : x) v = dist(rng);
      std::vector<fft64_test::Cld> z(n);
      for (size_t j = 0; j < n; ++j) z[j] = {x[2 * j], x[2 * j + 1]};
      const auto want = fft64_test::dft(z, forward ? -1 : 1);
      std::vector<long double> flat(2 * n);
      for (size_t j = 0; j < n; ++j) {
        flat[2 * j] = want[j].real();
        flat[2 * j + 1] = want[j].imag();
      }
      std::vector<double> y(2 * n), s(2 * n);
      block.cplx[k](x.data(), y.data());
      block.cplxScaled[k](x.data(), s.data(), 0.5);
      EXPECT_LE(fft64_test::relativeL2(y, flat), 12 * 0x1p-53L);
      for (size_t i = 0; i < 2 * n; ++i) EXPECT_EQ(s[i], 0.5 * y[i]) << i;
    }
  };
  for (const bool forward : {true, false}) {
    const ZvksFftSmallKernelTable_64f& t = forward ? zvksFftFwdSmallKernels_64f : zvksFftInvSmallKernels_64f;
    SCOPED_TRACE(forward ? "forward" : "inverse");
    check(t.slot01, forward, 6);
    check(t.slot2, forward, 6);
    check(t.slot3, forward, 6);
    check(t.slot4, forward, 6);
    // This block is run only where the processor has AVX, and it is checked for one more complex
    // order than the others, 2^6.
    if (__builtin_cpu_supports("avx")) check(t.slot5, forward, 7);
  }
}

TEST(ComplexKernelsAvx, TransformInPlaceAndScaledOnTheirInputs) {
  if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "no AVX";
  const ComplexCase cases[] = {
      {8, false, e9_ownzvksFftInvSmall_64fc_Order3, e9_ownzvksFftInvSmall_64fc_Order3_Scaled},
      {8, true, e9_ownzvksFftFwdSmall_64fc_Order3, e9_ownzvksFftFwdSmall_64fc_Order3_Scaled},
      {16, false, e9_ownzvksFftInvSmall_64fc_Order4, e9_ownzvksFftInvSmall_64fc_Order4_Scaled},
      {16, true, e9_ownzvksFftFwdSmall_64fc_Order4, e9_ownzvksFftFwdSmall_64fc_Order4_Scaled},
      {64, false, e9_ownzvksFftInvSmall_64fc_Order6, e9_ownzvksFftInvSmall_64fc_Order6_Scaled},
      {64, true, e9_ownzvksFftFwdSmall_64fc_Order6, e9_ownzvksFftFwdSmall_64fc_Order6_Scaled},
  };
  std::mt19937 rng(64);
  std::uniform_real_distribution<double> dist(-1, 1);
  for (const ComplexCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << (c.forward ? " forward" : " inverse"));
    const int doubles = 2 * c.points;
    std::vector<double> x(doubles);
    for (double& v : x) v = dist(rng);
    const std::vector<long double> flat = fft64_test::dftInterleaved(x, c.forward ? -1 : 1);
    std::vector<double> y(doubles), s(doubles);
    c.plain(x.data(), y.data());
    // The limit follows the size: 6 units at 8 points, 8 at 16 and 12 at 64.
    EXPECT_LE(fft64_test::relativeL2(y, flat), 2.0L * std::log2(c.points) * 0x1p-53L);
    // Any overlap of source and destination, and 8-byte aligned arrays, give the same bits.
    for (size_t shift : {0, 1, 5}) {
      // The destination starts at the front and the source lies shift complex elements behind it.
      // Shift 0 is plain in-place use; with 1 or 5, early stores land on source elements that the
      // kernel must already have loaded.
      zvks_test::Guarded<double> both(std::vector<double>(doubles + 2 * shift), 8);
      for (int i = 0; i < doubles; ++i) std::memcpy(both.data() + 2 * shift + i, &x[i], sizeof(double));
      c.plain(both.data() + 2 * shift, both.data());
      std::vector<double> got = both.values();
      // Drops the 2 * shift doubles behind the result, which belong to the source's tail. For 8
      // points and shift 5, 16 of 26 are kept.
      got.resize(doubles);
      EXPECT_EQ(got, y) << shift;
    }
    // The factor multiplies the inputs: 1 gives the plain bits, a power of two scales them exactly, and a factor
    // of 1/3 gives the plain transform of the products.
    expectScaledByExactFactors(c, x, y);
    std::vector<double> third(x), direct(doubles);
    // Multiplies by the same rounded double that the kernel receives, because dividing by 3 could
    // round differently. Unlike a power of two, this factor shows where it is applied: scaling the
    // outputs would generally change last bits.
    for (double& v : third) v *= 1.0 / 3.0;
    c.plain(third.data(), direct.data());
    c.scaled(x.data(), s.data(), 1.0 / 3.0);
    EXPECT_EQ(s, direct);
  }
}

// Impulses at element 1 give the stored constants exactly.
TEST(ComplexKernelsAvx, ImpulsesPinTheirConstants) {
  if (!__builtin_cpu_supports("avx")) GTEST_SKIP() << "no AVX";
  std::vector<double> x16(32, 0.0), y16(32);
  x16[2] = 1.0;
  e9_ownzvksFftInvSmall_64fc_Order4(x16.data(), y16.data());
  EXPECT_EQ(bits(y16[2]), 0x3FED906BCF328D46u);
  EXPECT_EQ(bits(y16[3]), 0x3FD87DE2A6AEA963u);
  EXPECT_EQ(bits(y16[4]), 0x3FE6A09E667F3BCDu);
  EXPECT_EQ(bits(y16[7]), 0x3FED906BCF328D46u);
  e9_ownzvksFftFwdSmall_64fc_Order4(x16.data(), y16.data());
  EXPECT_EQ(bits(y16[3]), 0xBFD87DE2A6AEA963u);
  EXPECT_EQ(bits(y16[5]), 0xBFE6A09E667F3BCDu);
  std::vector<double> x64(128, 0.0), y64(128);
  x64[2] = 1.0;
  for (const bool forward : {true, false}) {
    (forward ? e9_ownzvksFftFwdSmall_64fc_Order6 : e9_ownzvksFftInvSmall_64fc_Order6)(x64.data(), y64.data());
    // Direction changes only the sign of the sines, so one set of magnitudes pins both kernels;
    // multiplying by 1 or -1 is exact.
    const double sign = forward ? -1.0 : 1.0;
    EXPECT_EQ(bits(y64[2]), 0x3FEFD88DA3D12526u);
    EXPECT_EQ(y64[3], sign * std::bit_cast<double>(uint64_t{0x3FB917A6BC29B42C}));
    EXPECT_EQ(bits(y64[4]), 0x3FEF6297CFF75CB0u);
    EXPECT_EQ(y64[5], sign * std::bit_cast<double>(uint64_t{0x3FC8F8B83C69A60A}));  // one unit below the nearest
    EXPECT_EQ(bits(y64[6]), 0x3FEE9F4156C62DDAu);
    EXPECT_EQ(y64[7], sign * std::bit_cast<double>(uint64_t{0x3FD294062ED59F05}));  // one unit below the nearest
    // Element 16 of 64 is a quarter turn, exactly -i forward and +i inverse.
    EXPECT_EQ(y64[32], 0.0);
    EXPECT_EQ(y64[33], sign);
  }
  // An impulse at 0 gives 1 everywhere, and all ones 64 at element 0 and zeros elsewhere; factor 0.5 on 1 + 2i
  // gives 0.5 + 1i everywhere, factor 0 zeros.
  std::vector<double> impulse(128, 0.0), ones(128, 0.0), peak(128, 0.0), half(128);
  impulse[0] = 1.0;
  for (int j = 0; j < 64; ++j) {
    ones[2 * j] = 1.0;
    half[2 * j] = 0.5;
    half[2 * j + 1] = 1.0;
  }
  // All 64 ones add up at element 0, and elsewhere the sums must cancel without residue.
  peak[0] = 64.0;
  for (const auto kernel : {e9_ownzvksFftFwdSmall_64fc_Order6, e9_ownzvksFftInvSmall_64fc_Order6}) {
    kernel(impulse.data(), y64.data());
    EXPECT_EQ(y64, ones);
    kernel(ones.data(), y64.data());
    EXPECT_EQ(y64, peak);
  }
  // The impulse becomes 1 + 2i only now, because the plain runs above needed it real to give ones.
  impulse[1] = 2.0;
  e9_ownzvksFftFwdSmall_64fc_Order6_Scaled(impulse.data(), y64.data(), 0.5);
  EXPECT_EQ(y64, half);
  // y64 still holds the previous result, so a kernel that skipped its stores for a zero factor
  // would fail here.
  e9_ownzvksFftFwdSmall_64fc_Order6_Scaled(impulse.data(), y64.data(), 0.0);
  EXPECT_EQ(y64, std::vector<double>(128, 0.0));
}

}  // namespace
