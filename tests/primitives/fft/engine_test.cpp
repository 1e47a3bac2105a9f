// engine_test.cpp: the engine's pass plans, and a double-precision transform put together from its parts.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

#include "fft/butterfly.h"
#include "fft/pass_plan.h"
#include "fft/passes.h"
#include "fft/quarter_wave.h"
#include "fft/twiddle_records.h"

namespace {

namespace fft = zvks::once::fft;
using zvks::Level;

// The two pointers select the vector's range constructor, so this copies the first count radices,
// and a plan with count 0 gives an empty vector.
std::vector<int> radices(const fft::PassPlan& plan) { return {plan.radix, plan.radix + plan.count}; }

// The radices in a row account for the bits of c that the first pass leaves over. In the float
// tables that is c - 2 bits: base at c = 7 is {8, 4}, 3 + 2 = 5 bits.
TEST(PassPlan, FollowsTheTablesOfEachLevel) {
  using V = std::vector<int>;
  const V base[] = {{4},
                    {8},
                    {4, 4},
                    {8, 4},
                    {4, 4, 4},
                    {4, 8, 4},
                    {8, 8, 4},
                    {8, 8, 8},
                    {4, 8, 8, 4},
                    {8, 8, 8, 4},
                    {8, 8, 8, 8},
                    {4, 8, 8, 8, 4},
                    {4, 8, 8, 8, 8},
                    {4, 8, 8, 8, 4, 4},
                    {4, 8, 8, 8, 8, 4}};
  // The same sizes as the base table, but the radix-4 passes stand before the radix-8 ones: c = 7
  // is {4, 8} here and {8, 4} there.
  const V shared[] = {{4},
                      {8},
                      {4, 4},
                      {4, 8},
                      {8, 8},
                      {4, 4, 8},
                      {4, 8, 8},
                      {8, 8, 8},
                      {4, 4, 8, 8},
                      {4, 8, 8, 8},
                      {8, 8, 8, 8},
                      {4, 4, 8, 8, 8},
                      {4, 8, 8, 8, 8},
                      {8, 8, 8, 8, 8},
                      {4, 4, 8, 8, 8, 8}};
  const V avx[] = {{4},
                   {8},
                   {4, 4},
                   {4, 8},
                   {4, 4, 4},
                   {4, 8, 4},
                   {4, 8, 8},
                   {4, 8, 4, 4},
                   {4, 4, 4, 4, 4},
                   {4, 8, 4, 4, 4},
                   {4, 4, 4, 4, 4, 4},
                   {4, 8, 4, 4, 4, 4},
                   {4, 4, 4, 4, 4, 4, 4}};
  // Row c - 4 belongs to transforms of 2^c points, so the tables and the loop bounds must change
  // together.
  for (int c = 4; c <= 18; ++c) {
    EXPECT_EQ(radices(fft::passPlan<float, Level::base>(c)), base[c - 4]) << c;
    EXPECT_EQ(radices(fft::passPlan<float, Level::u8>(c)), shared[c - 4]) << c;
    // The e9 table has 13 rows and ends at c = 16; without this guard the index would run past it.
    if (c <= 16) {
      EXPECT_EQ(radices(fft::passPlan<float, Level::e9>(c)), avx[c - 4]) << c;
    }
  }
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((fft::passPlan<float, Level::base>(3).count), 0);
  // Double precision: a radix-4 first pass only for 16 and 64 points; radix 4 when two or four bits remain.
  const V doubles[] = {{4},       {4},       {4, 4},    {4, 4},       {8, 4},      {8, 8},
                       {8, 4, 4}, {8, 8, 4}, {8, 8, 8}, {8, 8, 4, 4}, {8, 8, 8, 4}};
  // The first pass takes 2 or 3 bits and the row takes the rest: c = 8 is 3 bits and then {8, 4},
  // while c = 6 is 2 bits and then {4, 4}.
  for (int c = 4; c <= 14; ++c) {
    const fft::PassPlan plan = fft::passPlan<double, Level::base>(c);
    EXPECT_EQ(plan.first, (c == 4 || c == 6) ? 4 : 8) << c;
    EXPECT_EQ(radices(plan), doubles[c - 4]) << c;
  }
}

// A complex double transform from the engine's parts: a first pass over the bit-reversed blocks, then the plan's
// passes on the pair-split working array with records of two columns.
std::vector<std::complex<double>> engineTransform(const std::vector<std::complex<double>>& x, int c) {
  const int64_t n = int64_t{1} << c;
  const fft::PassPlan plan = fft::passPlan<double, Level::base>(c);
  const int q = c;  // quarter-wave table of order c
  // Holds sin(2 pi k / n) for k = 0 .. n/4 with both ends included, hence the one extra entry.
  std::vector<double> sine((size_t{1} << q) / 4 + 1);
  for (size_t k = 0; k < sine.size(); ++k) sine[k] = std::sin(6.283185307179586 * static_cast<double>(k) / n);
  // The quarter-turn entry is set to exactly 1.0, so it does not depend on how the angle was
  // rounded.
  sine.back() = 1.0;
  std::vector<double> twiddles(2 * n);
  // The callback returns two columns for each pass, which has to agree with the width 2 of the
  // eighth constants and of the sink given to runPlan.
  fft::writeTwiddleRecords(
      plan, [](int, int64_t) { return 2; }, fft::QuarterWave<double>{sine.data(), q}, twiddles.data());
  const int first = plan.first, firstBits = first == 4 ? 2 : 3;
  std::vector<double> work(2 * n), out(2 * n);
  const double r = 0.70710678118654746;
  for (int64_t b = 0; b < n / first; ++b) {
    // Reverses the block number over the bits not used by the first pass. With 32 points and radix
    // 8 there are two such bits, so block 1 starts at sample 2.
    int64_t s = 0;
    for (int bit = 0; bit < c - firstBits; ++bit) s |= ((b >> bit) & 1) << (c - firstBits - 1 - bit);
    fft::Lanes<double, 1> in[8], res[8];
    for (int k = 0; k < first; ++k) {
      // The inputs of one block lie n / first samples apart, and residueOf gives the order in
      // which the butterfly expects them.
      const int residue = first == 4 ? fft::residueOf<4>(k) : fft::residueOf<8>(k);
      const auto z = x[s + residue * (n / first)];
      in[k] = {z.real(), z.imag()};
    }
    // butterfly4 works on arrays of four, so its operands are copied out of the eight-element ones
    // and its results copied back.
    if (first == 4) {
      fft::Lanes<double, 1> in4[4] = {in[0], in[1], in[2], in[3]}, out4[4];
      fft::butterfly4<fft::Dir::forward>(in4, out4);
      for (int k = 0; k < 4; ++k) res[k] = out4[k];
    } else {
      fft::butterfly8<fft::Dir::forward, fft::Eighth::multiplyThenSum>(in, res, r, -r);
    }
    for (int k = 0; k < first; ++k) {
      const int64_t e = b * first + k;
      // Two real parts are followed by their two imaginary parts. Element 3 therefore puts its
      // real part at index 5 and its imaginary part at 7.
      work[4 * (e / 2) + e % 2] = res[k].re;
      work[4 * (e / 2) + 2 + e % 2] = res[k].im;
    }
  }
  const fft::EighthConstants<double, 2> eighth{fft::Io<double, 2>::splat(r), fft::Io<double, 2>::splat(-r)};
  // runPlan reads the pair-split working array, so the first pass must have filled all of it. The
  // sink writes ordinary re, im pairs, as the copy into y reads them.
  fft::runPlan<fft::Dir::forward, fft::Eighth::multiplyThenSum>(
      plan, work.data(), fft::InterleavedSink<double, 2>{out.data()}, n, twiddles.data(), eighth);
  std::vector<std::complex<double>> y(n);
  for (int64_t k = 0; k < n; ++k) y[k] = {out[2 * k], out[2 * k + 1]};
  return y;
}

// Compares the assembled transform with a directly summed DFT. The range of c covers both first
// passes: radix 4 at 4 and 6, radix 8 at the other sizes.
TEST(Engine, ServesDoublePrecisionWithPairSplitUnits) {
  for (int c = 4; c <= 10; ++c) {
    const int64_t n = int64_t{1} << c;
    std::mt19937 rng(c);
    std::uniform_real_distribution<double> dist(-1, 1);
    std::vector<std::complex<double>> x(n);
    for (auto& z : x) z = {dist(rng), dist(rng)};
    const auto y = engineTransform(x, c);
    long double err = 0, norm = 0;
    const long double pi = 3.141592653589793238462643383279502884L;
    for (int64_t k = 0; k < n; ++k) {
      std::complex<long double> want = 0;
      for (int64_t j = 0; j < n; ++j) {
        // Reducing j * k modulo n in integers keeps the angle within one turn, so no precision is
        // lost to large arguments.
        const long double angle = -2 * pi * static_cast<long double>((j * k) % n) / n;
        want +=
            std::complex<long double>(x[j].real(), x[j].imag()) * std::complex<long double>(cosl(angle), sinl(angle));
      }
      // Squared errors and squared reference magnitudes are summed over all bins, so the bound
      // applies to the relative RMS error and not to single bins.
      err += std::norm(std::complex<long double>(y[k].real(), y[k].imag()) - want);
      norm += std::norm(want);
    }
    EXPECT_LE(sqrtl(err / norm), 1e-15L) << c;
  }
}

}  // namespace
