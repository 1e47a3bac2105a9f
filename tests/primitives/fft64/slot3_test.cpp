// slot3_test.cpp: the n8 level's own complex chain: its roads through the inner spec, its sizes, placement and
// threads, and the outer radix-2 passes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft64/internal.h"
#include "inner_spec.h"
#include "reference.h"
#include "support/guarded.h"

namespace {

using fft64_test::Cld;

const fft64_test::RealLevel64f kSlot3 = FFT64_TEST_REAL_LEVEL(n8_);
struct Slot3Spec : fft64_test::InnerSpec {
  Slot3Spec(int order, int flag) : InnerSpec(kSlot3, order, flag) {}
};

// Real orders on both sides of every threshold of the slot: the fixed kernels (to 5), the 32-point complex kernel
// (6), the kernels on bit-reversed data (7 to 13, the radix-2 pass at odd complex orders), the unsplit large order
// (14), the split ones with kernels at the bottom (15, 16) and the first with recursion (20).
TEST(Slot3, AccurateOnEveryRoadInBothDirections) {
  constexpr int kFlags[] = {zvksFftDivFwdByN, zvksFftDivInvByN, zvksFftDivBySqrtN, zvksFftNoDiv};
  std::mt19937 rng(3);
  for (int order : {5, 6, 7, 8, 12, 13, 14, 15, 16, 20}) {
    const fft64_test::RealSignal signal(size_t{1} << order, rng);
    for (int flag : kFlags) {
      if (order >= 15 && flag != zvksFftDivBySqrtN) continue;  // the large orders: one flag that scales both ways
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      // In place (the permutation in place) gives the bits of out of place.
      fft64_test::expectAccurateBothWays(kSlot3, order, flag, signal);
    }
  }
}

// What the size query reports: no work on the mid road and at the unsplit order, two tiles' worth from 14, the
// column groups of 2^12 points from complex order 22; order 28 refused.
TEST(Slot3, SizesAndPlanFields) {
  int s, i, w;
  for (int order : {7, 13, 14}) {
    ASSERT_EQ(n8_ownzvksFftGetSizeReal_64f(order, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(w, 0) << order;
  }
  // Order 14: swap list of order 13 (8224), twiddles of order 12 (65568) and the outer pass's 2048 factors,
  // then the two split tables and the header.
  ASSERT_EQ(n8_ownzvksFftGetSizeReal_64f(14, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(s, 106560 + 2 * 65536 + 192);
  for (int order : {15, 22}) {
    ASSERT_EQ(n8_ownzvksFftGetSizeReal_64f(order, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(w, 32768 + 32) << order;
  }
  ASSERT_EQ(n8_ownzvksFftGetSizeReal_64f(23, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(w, 65536 + 32);
  EXPECT_EQ(n8_ownzvksFftGetSizeReal_64f(27, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(n8_ownzvksFftGetSizeReal_64f(28, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOrderErr);
  std::vector<uint8_t> buffer(256);
  ZvksFftSpecReal_64f* spec = nullptr;
  EXPECT_EQ(n8_ownzvksFftInitReal_64f(&spec, 28, zvksFftNoDiv, 0, buffer.data(), nullptr), zvksStsOrderErr);
  // The unsplit order has no work area and its outer factors; order 20 splits twice.
  const Slot3Spec unsplit(14, zvksFftNoDiv);
  EXPECT_EQ(unsplit.s->workBytes, 0);
  ASSERT_NE(unsplit.s->pTwiddlesOuter, nullptr);
  EXPECT_EQ(unsplit.s->pTwiddlesOuter[2 * 1024], unsplit.s->pTwiddlesOuter[2 * 1024 + 1] * -1);
  const Slot3Spec twice(20, zvksFftNoDiv);
  EXPECT_EQ(twice.s->workBytes, 32768);
  EXPECT_NE(twice.s->pLevelTwiddles[1], nullptr);
  EXPECT_LT(twice.s->pLevelTwiddles[1], twice.s->pLevelTwiddles[0]);
}

// The unsplit order, the tiled permutation and the recursion give the same bits at a destination 8 bytes off a
// 16-byte boundary, with an allocated work area, and in two threads on one spec.
TEST(Slot3, IndependentOfPlacementAndThreads) {
  for (int order : {14, 16, 20}) {
    SCOPED_TRACE(order);
    fft64_test::expectIndependentOfPlacementAndThreads(kSlot3, order, zvksFftDivInvByN);
  }
}

// Below the orders that the drivers hand them, the kernels on data that the swap list has reversed: 4 points are
// one radix-4 step (no table read), 16 the span-4 pass, 32 the radix-2 pass.
TEST(Slot3, KernelsOfTheSmallestOrders) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> dist(-1, 1);
  for (int m : {2, 4, 5}) {
    const int n = 1 << m;
    std::vector<int32_t> list(n / 4 + 8);
    n8_ownzvksFftInitBitRevSwap(m, list.data());
    std::vector<double> table(6 * (n / 4 + 1) + 8);
    n8_ownzvksFftInitTwiddles_64fc(m, zvksFftSinTable1024_64f, 10, reinterpret_cast<uint8_t*>(table.data()));
    std::vector<double> x(2 * n);
    for (double& v : x) v = dist(rng);
    std::vector<Cld> z(n);
    for (int j = 0; j < n; ++j) z[j] = {x[2 * j], x[2 * j + 1]};
    for (const int sign : {-1, 1}) {
      const std::vector<Cld> y = fft64_test::dft(z, sign);
      std::vector<long double> want(2 * n);
      for (int k = 0; k < n; ++k) {
        want[2 * k] = y[k].real();
        want[2 * k + 1] = y[k].imag();
      }
      zvks_test::Guarded<double> data(2 * n, 8);
      n8_ownzvksFftBitRev_64fc(reinterpret_cast<const Zvks64fc*>(x.data()), reinterpret_cast<Zvks64fc*>(data.data()), n,
                               list.data());
      (sign < 0 ? n8_ownzvks_cFftFwd_64fc : n8_ownzvks_cFftInv_64fc)(reinterpret_cast<Zvks64fc*>(data.data()), n,
                                                                     table.data());
      EXPECT_LE(fft64_test::relativeL2(data.values(), want), 2.0L * m * 0x1p-53L) << m << " " << sign;
      EXPECT_TRUE(data.guardsIntact());
    }
  }
}

// Out of place the tiled permutation reads the source tile by tile up to complex order 20 (real order 20 above)
// and copies first from 21: the source stays as it was and the in-place bits come out.
TEST(Slot3, OutOfPlaceCopiesFirstFromComplexOrder21) {
  constexpr int kOrder = 22;
  const size_t n = size_t{1} << kOrder;
  const std::vector<double> x = fft64_test::uniformSignal(n, kOrder);
  const Slot3Spec spec(kOrder, zvksFftNoDiv);
  std::vector<double> src(x), y(n), z(x);
  ASSERT_EQ(n8_ownzvksFftFwdReal_64f(src.data(), y.data(), spec.s, nullptr), zvksStsOk);
  EXPECT_EQ(src, x);
  ASSERT_EQ(n8_ownzvksFftFwdReal_64f(z.data(), z.data(), spec.s, nullptr), zvksStsOk);
  EXPECT_EQ(z, y);
}

// The eighth turns of the kernels are summed first, ((re + im) c, (im - re) c), with c from the table: a value whose
// products summed would round differently pins the grouping. Bit-reversed position 5 of 16 ends at element 1
// turned by W8 (negated by the first pass).
TEST(Slot3, KernelSumsBeforeItsEighthTurns) {
  std::vector<double> table(6 * 5 + 8);
  n8_ownzvksFftInitTwiddles_64fc(4, zvksFftSinTable1024_64f, 10, reinterpret_cast<uint8_t*>(table.data()));
  const double c = table[6 + 2];
  EXPECT_EQ(c, zvksFftSinTable1024_64f[128]);
  EXPECT_EQ(table[6 + 3], 0.0 - c);
  const double re = -0.7312715117751976, im = 0.6948674738744653;
  ASSERT_NE((re + im) * c, re * c + im * c);
  zvks_test::Guarded<double> data(std::vector<double>(32, 0.0), 8);
  data.assign([&] {
    std::vector<double> v(32, 0.0);
    v[10] = re;
    v[11] = im;
    return v;
  }());
  n8_ownzvks_cFftFwd_64fc(reinterpret_cast<Zvks64fc*>(data.data()), 16, table.data());
  EXPECT_EQ(data.at(2), (-re - im) * c);
  EXPECT_EQ(data.at(3), (re - im) * c);
  EXPECT_TRUE(data.guardsIntact());
}

uint32_t reverseBits(uint32_t x, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
  return r;
}

// Blocks of S-point transforms of the residues, in bit-reversed order of the residues, joined into the N-point
// transform; every copy of the passes gives the bits of the n8 one, for strips wider and narrower than a block.
TEST(Slot3, OuterPassesJoinBlocksIntoTheWholeTransform) {
  constexpr int kN = 64, kS = 8, kBlocks = kN / kS;
  std::mt19937 rng(64);
  std::uniform_real_distribution<double> dist(-1, 1);
  std::vector<Cld> x(kN);
  for (Cld& v : x) v = {dist(rng), dist(rng)};
  std::vector<double> twiddles(2 * (kN / 4));
  for (int k = 0; k < kN / 4; ++k) {
    twiddles[2 * k] = std::cos(2 * std::numbers::pi * k / kN);
    twiddles[2 * k + 1] = -std::sin(2 * std::numbers::pi * k / kN);
  }
  for (const int sign : {-1, 1}) {
    std::vector<double> blocks(2 * kN);
    for (int a = 0; a < kBlocks; ++a) {
      std::vector<Cld> residue(kS);
      for (int k = 0; k < kS; ++k) residue[k] = x[a + kBlocks * k];
      const std::vector<Cld> y = fft64_test::dft(residue, sign);
      const int r = static_cast<int>(reverseBits(a, 3));
      for (int k = 0; k < kS; ++k) {
        blocks[2 * (r * kS + k)] = static_cast<double>(y[k].real());
        blocks[2 * (r * kS + k) + 1] = static_cast<double>(y[k].imag());
      }
    }
    const std::vector<Cld> whole = fft64_test::dft(x, sign);
    std::vector<long double> want(2 * kN);
    for (int k = 0; k < kN; ++k) {
      want[2 * k] = whole[k].real();
      want[2 * k + 1] = whole[k].imag();
    }
    using Passes = void (*)(Zvks64fc*, int, int, const Zvks64fc*, int, int);
    const Passes all[] = {sign < 0 ? n8_ownzvks_cFftFwdOuterPasses_64fc : n8_ownzvks_cFftInvOuterPasses_64fc,
                          sign < 0 ? ownzvks_cFftFwdOuterPasses_64fc : ownzvks_cFftInvOuterPasses_64fc,
                          sign < 0 ? e9_ownzvks_cFftFwdOuterPasses_64fc : e9_ownzvks_cFftInvOuterPasses_64fc};
    const auto* w = reinterpret_cast<const Zvks64fc*>(twiddles.data());
    std::vector<double> first;
    for (const Passes passes : all)
      for (const int strip : {128, 4}) {
        zvks_test::Guarded<double> data(blocks, 8);
        passes(reinterpret_cast<Zvks64fc*>(data.data()), kN, kS, w, sign < 0 ? 1 : 0, strip);
        EXPECT_LE(fft64_test::relativeL2(data.values(), want), 16 * 0x1p-53L) << sign << " " << strip;
        if (first.empty()) first = data.values();
        EXPECT_EQ(data.values(), first);
      }
  }
}

}  // namespace
