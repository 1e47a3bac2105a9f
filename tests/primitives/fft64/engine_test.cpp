// engine_test.cpp: the double-precision mid-order kernels and the scaling of double vectors.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "fft/pass_plan.h"
#include "fft32/internal.h"
#include "fft64/internal.h"
#include "reference.h"
#include "support/guarded.h"

namespace {

// The tables of a mid-order transform of 2^c points.
struct MidTables {
  std::vector<int32_t> bitRev;
  std::vector<double> sine, twiddles;
  explicit MidTables(int c) : bitRev((size_t{1} << c) / 4 + 16), twiddles(2 * (size_t{1} << c) + 4) {
    const int sineOrder = c < 10 ? 10 : c;
    const double* s = zvksFftSinTable1024_64f;
    if (sineOrder > 10) {
      sine.resize((size_t{1} << sineOrder) / 4 + 8);
      base_ownzvksFftInitSinTable_64f(sineOrder, sine.data());
      s = sine.data();
    }
    ownzvksFftInitBitRevTable(c, bitRev.data());
    base_ownzvksFftInitTwiddles_64fc(c, s, sineOrder, reinterpret_cast<uint8_t*>(twiddles.data()));
  }
};

using Kernel = void (*)(const Zvks64fc*, Zvks64fc*, int64_t, const double*, const int32_t*, Zvks64fc*);

std::vector<double> run(Kernel kernel, const MidTables& t, const std::vector<double>& x, size_t srcOffset,
                        size_t dstOffset, bool inPlace) {
  const size_t n = x.size() / 2;
  zvks_test::Guarded<double> src(x, srcOffset), dst(2 * n, dstOffset);
  std::vector<Zvks64fc> work(n + 1);
  auto* s = reinterpret_cast<Zvks64fc*>(src.data());
  auto* d = inPlace ? s : reinterpret_cast<Zvks64fc*>(dst.data());
  kernel(s, d, static_cast<int64_t>(n), t.twiddles.data(), t.bitRev.data(), work.data());
  EXPECT_TRUE(src.guardsIntact());
  EXPECT_TRUE(dst.guardsIntact());
  return inPlace ? src.values() : dst.values();
}

TEST(MidOrder64fc, MatchesTheLongDoubleTransformInEveryPlacement) {
  for (int c = 3; c <= 14; ++c) {
    const size_t n = size_t{1} << c;
    const MidTables t(c);
    std::mt19937 rng(c);
    std::uniform_real_distribution<double> dist(-1, 1);
    std::vector<double> x(2 * n);
    for (double& v : x) v = dist(rng);
    for (const bool forward : {true, false}) {
      SCOPED_TRACE(testing::Message() << "order " << c << (forward ? " forward" : " inverse"));
      const Kernel kernel = forward ? base_ownzvks_cFftFwd_64fc : base_ownzvks_cFftInv_64fc;
      const std::vector<long double> flat = fft64_test::dftInterleaved(x, forward ? -1 : 1);
      const std::vector<double> y = run(kernel, t, x, 0, 0, false);
      EXPECT_LE(fft64_test::relativeL2(y, flat), 2.0L * c * 0x1p-53L);
      // In place, a misaligned destination and a misaligned source give the same bits.
      EXPECT_EQ(run(kernel, t, x, 0, 0, true), y);
      EXPECT_EQ(run(kernel, t, x, 0, 8, false), y);
      EXPECT_EQ(run(kernel, t, x, 3, 5, false), y);
      EXPECT_EQ(run(kernel, t, x, 3, 0, true), y);
    }
  }
}

TEST(MidOrder64fc, PinnedImpulsesHoldTheEighthTurns) {
  // An impulse at element 1 of 8 points gives e^(-+ 2 pi i k/8); the eighth turn is (1 + 0) c and (0 - 1) c with c
  // one unit below the nearest double to sqrt(1/2).
  const double c = std::bit_cast<double>(uint64_t{0x3FE6A09E667F3BCC});
  const MidTables t(3);
  std::vector<double> x(16, 0.0);
  x[2] = 1.0;
  const std::vector<double> f = run(base_ownzvks_cFftFwd_64fc, t, x, 0, 0, false);
  EXPECT_EQ(f[2], c);
  EXPECT_EQ(f[3], -c);
  EXPECT_EQ(f[6], -c);
  EXPECT_EQ(f[7], -c);
  const std::vector<double> g = run(base_ownzvks_cFftInv_64fc, t, x, 0, 0, false);
  EXPECT_EQ(g[2], c);
  EXPECT_EQ(g[3], c);
  // An impulse at element 0 gives all ones; all ones give n at element 0 and exact zeros elsewhere.
  for (int order : {4, 5, 6, 11}) {
    const size_t n = size_t{1} << order;
    const MidTables tables(order);
    std::vector<double> impulse(2 * n, 0.0), ones(2 * n, 0.0);
    impulse[0] = 1.0;
    for (size_t j = 0; j < n; ++j) ones[2 * j] = 1.0;
    EXPECT_EQ(run(base_ownzvks_cFftFwd_64fc, tables, impulse, 0, 0, false), ones) << order;
    std::vector<double> peak(2 * n, 0.0);
    peak[0] = static_cast<double>(n);
    EXPECT_EQ(run(base_ownzvks_cFftInv_64fc, tables, ones, 0, 0, false), peak) << order;
  }
  // Sixteen points, impulse at 1, forward: element 2 is W^2 = (c, -c) products of the twiddled pass, (c * 1 - 0,
  // ...), and element 1 is the table's cos(2 pi/16) read from the constant quarter wave.
  const MidTables t16(4);
  std::vector<double> x16(32, 0.0);
  x16[2] = 1.0;
  const std::vector<double> y16 = run(base_ownzvks_cFftFwd_64fc, t16, x16, 0, 0, false);
  EXPECT_EQ(y16[2], zvksFftSinTable1024_64f[192]);
  EXPECT_EQ(y16[3], 0.0 - zvksFftSinTable1024_64f[64]);
  EXPECT_EQ(y16[4], c);
  EXPECT_EQ(y16[5], -c);
}

TEST(MidOrder64fc, SharedLevelsFollowTheirOwnPassPlan) {
  // Slots 2 and 4: first pass of 4 points for the orders 4, 5, 7, 8 and 10; radix 4 when 2, 4, 5 or 7 bits remain.
  using V = std::vector<int>;
  const V plans[] = {{4, 4, 8},       {4, 8, 8},          {8, 8, 8},         {4, 8, 4, 8},
                     {8, 8, 4, 8},    {8, 8, 8, 8},       {8, 8, 4, 4, 8},   {8, 8, 8, 4, 8},
                     {8, 8, 8, 8, 8}, {8, 8, 8, 4, 4, 8}, {8, 8, 8, 8, 4, 8}};
  for (int c = 7; c <= 17; ++c) {
    const auto plan = zvks::once::fft::passPlan<double, zvks::Level::u8>(c);
    V got{plan.first};
    got.insert(got.end(), plan.radix, plan.radix + plan.count);
    EXPECT_EQ(got, plans[c - 7]) << c;
  }
  // Their kernels over the shared builder's tables transform as the base ones do.
  for (int c : {5, 7, 10, 11}) {
    const size_t n = size_t{1} << c;
    MidTables t(c);
    const double* sine = t.sine.empty() ? zvksFftSinTable1024_64f : t.sine.data();
    ownzvksFftInitTwiddles_64fc(c, sine, c < 10 ? 10 : c, reinterpret_cast<uint8_t*>(t.twiddles.data()));
    std::mt19937 rng(c);
    std::uniform_real_distribution<double> dist(-1, 1);
    std::vector<double> x(2 * n);
    for (double& v : x) v = dist(rng);
    for (const bool forward : {true, false}) {
      const std::vector<long double> flat = fft64_test::dftInterleaved(x, forward ? -1 : 1);
      const Kernel kernel = forward ? y8_ownzvks_cFftFwd_64fc : u8_ownzvks_cFftInv_64fc;
      const std::vector<double> y = run(kernel, t, x, 0, 0, false);
      EXPECT_LE(fft64_test::relativeL2(y, flat), 2.0L * c * 0x1p-53L) << c << forward;
      EXPECT_EQ(run(kernel, t, x, 3, 0, true), y);
    }
  }
}

TEST(MulCInplace64f, ChecksThenScalesOrClears) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> v = {nan, inf, -2.0, 3.0, 5.0};
  EXPECT_EQ(base_ownzvksMulCInplace_64f(1.0, v.data(), 5), zvksStsOk);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[1], inf);
  for (const double zero : {0.0, -0.0}) {
    std::vector<double> w = {nan, inf, -2.0};
    EXPECT_EQ(base_ownzvksMulCInplace_64f(zero, w.data(), 3), zvksStsOk);
    for (double x : w) EXPECT_EQ(std::bit_cast<uint64_t>(x), 0u);
  }
  EXPECT_EQ(base_ownzvksMulCInplace_64f(2.0, v.data(), 0), zvksStsLengthErr);
  EXPECT_EQ(base_ownzvksMulCInplace_64f(2.0, nullptr, 0), zvksStsNullPointerErr);
  EXPECT_EQ(base_ownzvksFftZero_64f(nullptr, 1), zvksStsNullPointerErr);
  EXPECT_EQ(base_ownzvksFftZero_64f(v.data(), 0), zvksStsLengthErr);
  // Every length and alignment gives the products one by one.
  for (int n = 1; n <= 13; ++n)
    for (size_t offset : {0, 8, 3}) {
      std::vector<double> x(n);
      for (int i = 0; i < n; ++i) x[i] = 1.0 / (i + 3);
      zvks_test::Guarded<double> g(x, offset);
      EXPECT_EQ(base_ownzvksMulCInplace_64f(1.0 / 3.0, g.data(), n), zvksStsOk);
      for (int i = 0; i < n; ++i) EXPECT_EQ(g.at(i), x[i] * (1.0 / 3.0)) << n << " " << offset;
      EXPECT_TRUE(g.guardsIntact());
    }
}

}  // namespace
