// split64f_test.cpp: the double-precision split-format kernels against a long double transform, and against the
// interleaved sibling where their first passes round alike.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "fft32/internal.h"
#include "fft64/internal.h"
#include "fftsplit/internal.h"
#include "reference.h"
#include "split_checks.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;
using zvks_test::Guarded;

constexpr long double kEps64f = 0x1p-53L;
constexpr int kLastOrder = 18;

using split_test::Aligned;
using split_test::reverseBits;
using split_test::sameBits;

using Builder = uint8_t*(int, const double*, int, uint8_t*);

// The level's twiddle table for 2^c points over the static sine table or one of order c, and the bit reversal.
struct Tables {
  Aligned<double> sine{(size_t{1} << kLastOrder) / 4 + 8};
  Aligned<double> twiddles;
  Aligned<int32_t> bitRev;
  Tables(int c, Builder* build) : twiddles(2 * (size_t{1} << c) + 16), bitRev((size_t{1} << c) / 4 + 8) {
    const double* table = zvksFftSinTable1024_64f;
    int order = 10;
    if (c > 10) {
      base_ownzvksFftInitSinTable_64f(c, sine.data());
      table = sine.data();
      order = c;
    }
    build(c, table, order, reinterpret_cast<uint8_t*>(twiddles.data()));
    ownzvksFftInitBitRevTable(c, bitRev.data());
  }
};

using Mid = void(const double*, const double*, double*, double*, int, const double*, const int32_t*, double*);
using MidSibling = void(const Zvks64fc*, Zvks64fc*, int64_t, const double*, const int32_t*, Zvks64fc*);
using Block = void(double*, double*, int64_t, const double*, double*);

struct Member {
  const char* level;
  Mid* mid[2];
  MidSibling* sibling[2];
  Block* block[2];
  Builder* twiddles;
  int firstOrder;                  // of the mid-order kernels; the last is 18
  int firstBlockOrder;             // of the block kernels
  int blockGap;                    // a block order without a path (none: 0)
  bool (*radix4First)(int order);  // where no eighth turn can split the kernel from its interleaved sibling
};

#define ZVKS_MEMBER(p, first, firstBlock, blockGap, radix4First)                                                    \
  {                                                                                                                 \
#p, {p##_ownzvks_cFftFwd_64f_ReIm, p##_ownzvks_cFftInv_64f_ReIm },                                              \
         {p##_ownzvks_cFftFwd_64fc, p##_ownzvks_cFftInv_64fc },                                                     \
          {p##_ownzvks_cFftFwdBlock_64f_ReIm, p##_ownzvks_cFftInvBlock_64f_ReIm }, p##_ownzvksFftInitTwiddles_64fc, \
           first, firstBlock, blockGap, radix4First                                                                 \
  }

// The first pass is radix 4 at 16 and 64 points on the base level, at the orders 4, 5, 7, 8 and 10 on the shared
// plan of the u8 and y8 levels, and at 16 points and from 2048 on the AVX level.
bool baseRadix4First(int c) { return c == 4 || c == 6; }
bool sharedRadix4First(int c) { return c == 4 || c == 5 || c == 7 || c == 8 || c == 10; }
bool avxRadix4First(int c) { return c == 4 || c >= 11; }

const Member kMembers[] = {ZVKS_MEMBER(base, 3, 4, 6, baseRadix4First), ZVKS_MEMBER(u8, 3, 4, 6, sharedRadix4First),
                           ZVKS_MEMBER(y8, 3, 4, 6, sharedRadix4First), ZVKS_MEMBER(e9, 4, 11, 0, avxRadix4First)};

// Mid-order kernels within eps log2(n) of the reference, the same bits in place and on misaligned arrays, the
// interleaved sibling's bits where the first pass is radix 4, and on the AVX level the base level's bits where
// their plans agree. Block kernels on the bit-reversed input within the same bound, misaligned arrays alike, and
// the mid-order kernel's bits where the first pass is radix 4 (the AVX level's block kernels always).
TEST(Split64f, MidOrderAndBlockKernelsAtEveryLevelAndOrder) {
  for (int c = 3; c <= kLastOrder; ++c) {
    const size_t n = size_t{1} << c;
    std::mt19937 rng(90 + c);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> re(n), im(n), interleaved(2 * n), revRe(n), revIm(n);
    std::vector<Cld> x(n);
    for (size_t k = 0; k < n; ++k) {
      re[k] = interleaved[2 * k] = dist(rng);
      im[k] = interleaved[2 * k + 1] = dist(rng);
      x[k] = Cld(re[k], im[k]);
      revRe[reverseBits(k, c)] = re[k];
      revIm[reverseBits(k, c)] = im[k];
    }
    const std::vector<Cld> want[2] = {zvks_test::referenceDft(x, -1), zvks_test::referenceDft(x, 1)};
    std::vector<double> baseRe[2], baseIm[2];
    for (const Member& m : kMembers) {
      if (!zvks_test::levelRunnable(m.level) || c < m.firstOrder) continue;
      const Tables tables(c, m.twiddles);
      Aligned<double> work(2 * n), outRe(n), outIm(n), sibling(2 * n);
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(testing::Message() << m.level << " order " << c << (dir ? " inverse" : " forward"));
        m.mid[dir](re.data(), im.data(), outRe.data(), outIm.data(), static_cast<int>(n), tables.twiddles.data(),
                   tables.bitRev.data(), work.data());
        EXPECT_LE(zvks_test::relativeRms(split_test::asComplex(outRe.data(), outIm.data(), n), want[dir]), kEps64f * c);
        const std::vector<double> gotRe(outRe.data(), outRe.data() + n), gotIm(outIm.data(), outIm.data() + n);

        // Up to 1024 points the AVX level's plan is the base level's except at 64 points, and its first pass
        // turns eighths in the same form, so it gives the same bits.
        if (m.level == std::string_view("base")) {
          baseRe[dir] = gotRe;
          baseIm[dir] = gotIm;
        } else if (m.level == std::string_view("e9") && c <= 10 && c != 6 && !baseRe[dir].empty()) {
          EXPECT_TRUE(sameBits(baseRe[dir], gotRe.data()) && sameBits(baseIm[dir], gotIm.data())) << "base level";
        }

        const bool radix4First = m.radix4First(c);
        if (radix4First) {
          m.sibling[dir](reinterpret_cast<const Zvks64fc*>(interleaved.data()),
                         reinterpret_cast<Zvks64fc*>(sibling.data()), static_cast<int64_t>(n), tables.twiddles.data(),
                         tables.bitRev.data(), reinterpret_cast<Zvks64fc*>(work.data()));
          for (size_t k = 0; k < n; ++k)
            ASSERT_TRUE(std::bit_cast<uint64_t>(gotRe[k]) == std::bit_cast<uint64_t>(sibling.data()[2 * k]) &&
                        std::bit_cast<uint64_t>(gotIm[k]) == std::bit_cast<uint64_t>(sibling.data()[2 * k + 1]))
                << "interleaved sibling, element " << k;
        }

        std::memcpy(outRe.data(), re.data(), 8 * n);
        std::memcpy(outIm.data(), im.data(), 8 * n);
        m.mid[dir](outRe.data(), outIm.data(), outRe.data(), outIm.data(), static_cast<int>(n), tables.twiddles.data(),
                   tables.bitRev.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe, outRe.data()) && sameBits(gotIm, outIm.data())) << "in place";

        Guarded<double> srcRe(re, 8), srcIm(im, 24), dstRe(n, 40), dstIm(n, 8);
        m.mid[dir](srcRe.data(), srcIm.data(), dstRe.data(), dstIm.data(), static_cast<int>(n), tables.twiddles.data(),
                   tables.bitRev.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe, dstRe.values().data()) && sameBits(gotIm, dstIm.values().data())) << "misaligned";
        EXPECT_TRUE(srcRe.values() == re && srcIm.values() == im);
        EXPECT_TRUE(dstRe.guardsIntact() && dstIm.guardsIntact());

        if (c < m.firstBlockOrder || c == m.blockGap) continue;
        Guarded<double> dataRe(revRe, 8), dataIm(revIm, 0);
        m.block[dir](dataRe.data(), dataIm.data(), static_cast<int64_t>(n), tables.twiddles.data(), work.data());
        const std::vector<double> blockRe = dataRe.values(), blockIm = dataIm.values();
        EXPECT_LE(zvks_test::relativeRms(split_test::asComplex(blockRe.data(), blockIm.data(), n), want[dir]),
                  kEps64f * c);
        EXPECT_TRUE(dataRe.guardsIntact() && dataIm.guardsIntact());
        std::memcpy(outRe.data(), revRe.data(), 8 * n);
        std::memcpy(outIm.data(), revIm.data(), 8 * n);
        m.block[dir](outRe.data(), outIm.data(), static_cast<int64_t>(n), tables.twiddles.data(), work.data());
        EXPECT_TRUE(sameBits(blockRe, outRe.data()) && sameBits(blockIm, outIm.data())) << "block, aligned";
        // Only a radix-8 first pass differs: summed first in the block kernels of the SSE levels.
        const bool same = sameBits(gotRe, blockRe.data()) && sameBits(gotIm, blockIm.data());
        EXPECT_EQ(same, radix4First) << "block against mid-order";
      }
    }
  }
}

// x[1] = 1 through the 8-point path: W_8 formed sum first with sqrt(1/2) one ulp below the nearest double.
TEST(Split64f, EightPointImpulseShowsTheLowRootOfOneHalf) {
  constexpr uint64_t kR = 0x3FE6A09E667F3BCCu;
  for (const Member& m : kMembers) {
    if (!zvks_test::levelRunnable(m.level) || m.firstOrder > 3) continue;
    double re[8] = {0, 1, 0, 0, 0, 0, 0, 0}, im[8] = {};
    m.mid[0](re, im, re, im, 8, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::bit_cast<uint64_t>(re[1]), kR) << m.level;
    EXPECT_EQ(std::bit_cast<uint64_t>(im[1]), kR | 0x8000000000000000u) << m.level;
    EXPECT_EQ(std::bit_cast<uint64_t>(re[7]), kR) << m.level;
    EXPECT_EQ(std::bit_cast<uint64_t>(im[7]), kR) << m.level;
  }
}

using Sub8 = void(const double*, const double*, double*, int64_t, const double*, const int32_t*);
using Final = void(const double*, double*, double*, int64_t, int, const double*);

// The decimation-by-8 plan of N = 2^c points from its builder: the bit-reversal and twiddle tables of the
// sub-transforms and the final pass's table, over a sine table of order c + 1 (the static one up to order 10).
struct Sub8Plan {
  ZvksFftSpecReal_64f spec{};
  Aligned<double> sine;
  Aligned<uint8_t> tables;
  explicit Sub8Plan(int c) : sine((size_t{1} << (c + 1)) / 4 + 8), tables(17 * (size_t{1} << c) + 128) {
    const double* table = zvksFftSinTable1024_64f;
    int order = 10;
    if (c + 1 > 10) {
      base_ownzvksFftInitSinTable_64f(c + 1, sine.data());
      table = sine.data();
      order = c + 1;
    }
    ownzvksFftInitPlanMT_64fc(&spec, c, table, order, tables.data());
  }
};

// The final pass's table against its formula: per column pair j, j + 1 and t = 1 .. 7 the cosines and then the
// negated sines of 2 pi t j / N.
void expectFinalTwiddles(const double* table, size_t big) {
  const long double pi = 3.141592653589793238462643383279502884L;
  for (size_t j = 0; j < big / 8; j += 2)
    for (int t = 1; t <= 7; ++t, table += 4) {
      const long double a0 = 2 * pi * t * j / big, a1 = 2 * pi * t * (j + 1) / big;
      const long double want[4] = {cosl(a0), cosl(a1), -sinl(a0), -sinl(a1)};
      for (int k = 0; k < 4; ++k)
        ASSERT_NEAR(table[k], static_cast<double>(want[k]), 0x1p-52) << "column " << j << " twiddle " << t;
    }
}

struct Sub8Member {
  const char* level;
  Sub8* sub8[2];
  Final* final[2];
};
const Sub8Member kSub8Members[] = {{"u8",
                                    {u8_ownzvks_cFftFwdSub8_64f_ReIm, u8_ownzvks_cFftInvSub8_64f_ReIm},
                                    {u8_ownzvks_cFftFwdRadix8Final_64f_ReIm, u8_ownzvks_cFftInvRadix8Final_64f_ReIm}},
                                   {"y8",
                                    {y8_ownzvks_cFftFwdSub8_64f_ReIm, y8_ownzvks_cFftInvSub8_64f_ReIm},
                                    {y8_ownzvks_cFftFwdRadix8Final_64f_ReIm, y8_ownzvks_cFftInvRadix8Final_64f_ReIm}}};

// Four sub-transform calls of n = N/8 points over the given tables, then the final pass over all columns.
std::vector<Cld> sub8Transform(const Sub8Member& m, int dir, const std::vector<double>& re,
                               const std::vector<double>& im, const double* twiddles, const int32_t* bitRev,
                               const double* finalTwiddles) {
  const size_t big = re.size();
  const int64_t n = static_cast<int64_t>(big / 8);
  Aligned<double> spectra(2 * big), outRe(big), outIm(big);
  for (int q = 0; q < 4; ++q)
    m.sub8[dir](re.data() + 2 * q, im.data() + 2 * q, spectra.data() + 4 * n * q, n, twiddles, bitRev);
  m.final[dir](spectra.data(), outRe.data(), outIm.data(), n, static_cast<int>(n), finalTwiddles);
  return split_test::asComplex(outRe.data(), outIm.data(), big);
}

// Over the tables of the decimation-by-8 plan, four sub-transform calls and the final pass give the N-point
// transform within eps log2(N); misaligned sources, misaligned destinations and column ranges give the same bits.
TEST(Split64f, DecimationByEightPathAtBothLevels) {
  for (int c = 7; c <= kLastOrder; ++c) {
    const size_t big = size_t{1} << c;
    const int64_t n = static_cast<int64_t>(big / 8);
    std::mt19937 rng(300 + c);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> re(big), im(big);
    std::vector<Cld> x(big);
    for (size_t k = 0; k < big; ++k) {
      re[k] = dist(rng);
      im[k] = dist(rng);
      x[k] = Cld(re[k], im[k]);
    }
    const std::vector<Cld> want[2] = {zvks_test::referenceDft(x, -1), zvks_test::referenceDft(x, 1)};
    const Sub8Plan plan(c);
    const double* finalTable = plan.spec.pTwiddlesOuter;
    expectFinalTwiddles(finalTable, big);
    for (const Sub8Member& m : kSub8Members) {
      if (!zvks_test::levelRunnable(m.level)) continue;
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(testing::Message() << m.level << " order " << c << (dir ? " inverse" : " forward"));
        Aligned<double> spectra(2 * big), again(2 * big), outRe(big), outIm(big);
        for (int q = 0; q < 4; ++q)
          m.sub8[dir](re.data() + 2 * q, im.data() + 2 * q, spectra.data() + 4 * n * q, n, plan.spec.pTwiddles,
                      plan.spec.pBitRev);
        m.final[dir](spectra.data(), outRe.data(), outIm.data(), n, static_cast<int>(n), finalTable);
        std::vector<Cld> got(big);
        for (size_t k = 0; k < big; ++k) got[k] = Cld(outRe.data()[k], outIm.data()[k]);
        EXPECT_LE(zvks_test::relativeRms(got, want[dir]), kEps64f * c);
        const std::vector<double> gotRe(outRe.data(), outRe.data() + big), gotIm(outIm.data(), outIm.data() + big);

        Guarded<double> srcRe(re, 8), srcIm(im, 24);
        for (int q = 0; q < 4; ++q)
          m.sub8[dir](srcRe.data() + 2 * q, srcIm.data() + 2 * q, again.data() + 4 * n * q, n, plan.spec.pTwiddles,
                      plan.spec.pBitRev);
        EXPECT_EQ(std::memcmp(spectra.data(), again.data(), 16 * big), 0) << "misaligned sources";

        split_test::expectFinalByColumnRanges(m.final[dir], spectra.data(), n, 2, finalTable, gotRe, gotIm, 8, 40);
      }
    }
  }
}

// One order per level with tables written from their definitions, not by the builders, which read the same pass
// plan as the kernels: a schedule that both had wrong would pass every test above. Each level's schedule at that
// order, radices first pass first, as its kernels are specified: base 1024 points 8, 8, 4, 4; u8 and y8 1024
// points 4, 8, 4, 8, which their decimation by 8 also runs for its 1024-point sub-transforms; e9 8192 points 4,
// then 8, 8 in each 1024-point block, then 8, 4 over all of them. The mid-order, block and decimation-by-8 kernels
// transform with those tables within eps log2(n) of the reference, and the builders' tables hold their values.
TEST(Split64f, KernelsTransformWithTablesWrittenFromTheirDefinitions) {
  const auto pairs = [](int64_t) { return 2; };
  const auto quads = [](int64_t) { return 4; };
  const struct {
    const Member& member;
    int order;
    std::vector<split_test::TablePass> passes;
    const Sub8Member* sub8;
  } cases[] = {
      {kMembers[0], 10, split_test::tablePasses({8, 8, 4, 4}, pairs), nullptr},
      {kMembers[1], 10, split_test::tablePasses({4, 8, 4, 8}, pairs), &kSub8Members[0]},
      {kMembers[2], 10, split_test::tablePasses({4, 8, 4, 8}, pairs), &kSub8Members[1]},
      {kMembers[3], 13, split_test::tablePasses({4, 8, 8, 8, 4}, quads), nullptr},
  };
  for (const auto& c : cases) {
    const Member& m = c.member;
    if (!zvks_test::levelRunnable(m.level)) continue;
    const size_t n = size_t{1} << c.order;
    const std::vector<double> table = split_test::twiddlesFromDefinition<double>(c.passes);
    ASSERT_EQ(table.size(), 2 * n - 2 * c.passes.front().span) << m.level;
    const Aligned<double> twiddles = split_test::alignedCopy(table);
    const std::vector<int32_t> bitRev = split_test::bitRevFromDefinition(c.order);
    const Tables built(c.order, m.twiddles);
    EXPECT_EQ(split_test::firstFarFrom(built.twiddles.data(), table, 0x1p-52), table.size()) << m.level;

    std::mt19937 rng(500 + c.order);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    std::vector<double> re(8 * n), im(8 * n), revRe(n), revIm(n);
    for (double& v : re) v = dist(rng);
    for (double& v : im) v = dist(rng);
    for (size_t k = 0; k < n; ++k) {
      revRe[reverseBits(k, c.order)] = re[k];
      revIm[reverseBits(k, c.order)] = im[k];
    }
    const std::vector<Cld> x = split_test::asComplex(re.data(), im.data(), n),
                           x8 = split_test::asComplex(re.data(), im.data(), 8 * n);
    Aligned<double> work(2 * n), outRe(n), outIm(n);
    for (int dir = 0; dir < 2; ++dir) {
      SCOPED_TRACE(testing::Message() << m.level << (dir ? " inverse" : " forward"));
      const std::vector<Cld> want = zvks_test::referenceDft(x, dir ? 1 : -1);
      m.mid[dir](re.data(), im.data(), outRe.data(), outIm.data(), static_cast<int>(n), twiddles.data(), bitRev.data(),
                 work.data());
      EXPECT_LE(zvks_test::relativeRms(split_test::asComplex(outRe.data(), outIm.data(), n), want), kEps64f * c.order)
          << "mid-order";
      std::vector<double> dataRe(revRe), dataIm(revIm);
      m.block[dir](dataRe.data(), dataIm.data(), static_cast<int64_t>(n), twiddles.data(), work.data());
      EXPECT_LE(zvks_test::relativeRms(split_test::asComplex(dataRe.data(), dataIm.data(), n), want), kEps64f * c.order)
          << "block";
      if (c.sub8 == nullptr) continue;
      const Aligned<double> finalTwiddles = split_test::alignedCopy(split_test::twiddlesFromDefinition<double>(
          {{8, static_cast<int64_t>(n), 2}}));  // the final radix-8 pass over sub-transforms of n points
      EXPECT_LE(zvks_test::relativeRms(
                    sub8Transform(*c.sub8, dir, re, im, twiddles.data(), bitRev.data(), finalTwiddles.data()),
                    zvks_test::referenceDft(x8, dir ? 1 : -1)),
                kEps64f * (c.order + 3))
          << "decimation by 8";
    }
  }
}

}  // namespace
