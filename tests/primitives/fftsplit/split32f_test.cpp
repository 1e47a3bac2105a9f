// split32f_test.cpp: the single-precision split-format kernels against a long double transform, and against their
// interleaved siblings bit for bit, at every level, order and direction, in place, misaligned and by column ranges.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fftsplit/internal.h"
#include "reference.h"
#include "split_checks.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;
using zvks_test::Guarded;

constexpr long double kEps32f = 0x1p-24L;
constexpr int kLastOrder = 18;

using split_test::Aligned;
using split_test::asComplex;
using split_test::sameBits;

// A split-format input with its interleaved copy.
struct Signal {
  std::vector<float> re, im, interleaved;
  Signal(size_t n, unsigned seed) : re(n), im(n), interleaved(2 * n) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
    for (size_t k = 0; k < n; ++k) {
      re[k] = interleaved[2 * k] = dist(rng);
      im[k] = interleaved[2 * k + 1] = dist(rng);
    }
  }
  std::vector<Cld> complex() const {
    std::vector<Cld> v(re.size());
    for (size_t k = 0; k < v.size(); ++k) v[k] = Cld(re[k], im[k]);
    return v;
  }
  // The first n values.
  Signal head(size_t n) const {
    Signal h = *this;
    h.re.resize(n);
    h.im.resize(n);
    h.interleaved.resize(2 * n);
    return h;
  }
  // The same values at position rev_m(k) for element k.
  Signal reversed() const {
    Signal r = *this;
    const int bits = std::countr_zero(re.size());
    for (size_t k = 0; k < re.size(); ++k) {
      const size_t p = split_test::reverseBits(k, bits);
      r.re[p] = r.interleaved[2 * p] = re[k];
      r.im[p] = r.interleaved[2 * p + 1] = im[k];
    }
    return r;
  }
};

// Whether split arrays hold exactly the bits of an interleaved array.
bool sameBits(const float* re, const float* im, const float* interleaved, size_t n) {
  for (size_t k = 0; k < n; ++k)
    if (std::bit_cast<uint32_t>(re[k]) != std::bit_cast<uint32_t>(interleaved[2 * k]) ||
        std::bit_cast<uint32_t>(im[k]) != std::bit_cast<uint32_t>(interleaved[2 * k + 1]))
      return false;
  return true;
}

// The sine table of the spec builders: the static one up to real order 10, one of the real order above.
struct Sine {
  Aligned<float> table{(size_t{1} << kLastOrder) / 2 + 64};
  const float* data = zvksFftSinTable1024_32f;
  int order = 10;
  explicit Sine(int order_) {
    if (order_ <= 10) return;
    base_ownzvksFftInitSinTable_32f(order_, table.data());
    data = table.data();
    order = order_;
  }
};

using Builder = uint8_t*(int, const float*, int, uint8_t*);

struct Tables {
  Aligned<float> twiddles;
  Aligned<int32_t> bitRev;
  Tables(int c, Builder* build) : twiddles(2 * (size_t{1} << c) + 16), bitRev((size_t{1} << c) / 4 + 8) {
    const Sine sine(c + 1);
    build(c, sine.data, sine.order, reinterpret_cast<uint8_t*>(twiddles.data()));
    ownzvksFftInitBitRevTable(c, bitRev.data());
  }
};

using Mid = void(const float*, const float*, float*, float*, int, const float*, const int32_t*, float*);
using MidSibling = void(const Zvks32fc*, Zvks32fc*, uint64_t, const float*, const int32_t*, float*);
using Block = void(float*, float*, int64_t, const float*, float*);
using BlockSibling = void(Zvks32fc*, uint64_t, const float*, float*, int);

struct Member {
  const char* level;
  Mid* mid[2];  // forward, inverse
  MidSibling* midSibling[2];
  Block* block[2];
  BlockSibling* blockSibling[2];
  Builder* twiddles;
  int firstOrder, lastOrder, firstBlockOrder;
};

#define ZVKS_MEMBER(p, builder, first, last, firstBlock)                                                     \
  {                                                                                                          \
#p, {p##_ownzvks_cFftFwd_32f_ReIm, p##_ownzvks_cFftInv_32f_ReIm },                                       \
         {p##_ownzvks_cFftFwd_32fc, p##_ownzvks_cFftInv_32fc },                                              \
          {p##_ownzvks_cFftFwdBlock_32f_ReIm, p##_ownzvks_cFftInvBlock_32f_ReIm },                           \
           {p##_ownzvks_cFftFwdBlock_32fc, p##_ownzvks_cFftInvBlock_32fc }, builder, first, last, firstBlock \
  }

const Member kMembers[] = {
    ZVKS_MEMBER(base, base_ownzvksFftInitTwiddles_32fc, 3, 18, 6),
    ZVKS_MEMBER(u8, ownzvksFftInitTwiddles_32fc, 3, 17, 6),
    ZVKS_MEMBER(n8, n8_ownzvksFftInitTwiddles_32fc, 3, 17, 6),
    ZVKS_MEMBER(y8, ownzvksFftInitTwiddles_32fc, 3, 17, 6),
    ZVKS_MEMBER(e9, e9_ownzvksFftInitTwiddles_32fc, 6, 18, 12),
};

// Mid-order kernels: the reference within eps log2(n); the interleaved sibling's bits; the same bits in place,
// from and to misaligned arrays (sources untouched, guards intact). Block kernels on the bit-reversed input: the
// mid-order kernel's bits, the interleaved block sibling's bits, also on misaligned arrays.
TEST(Split32f, MidOrderAndBlockKernelsAtEveryLevelAndOrder) {
  for (int c = 3; c <= kLastOrder; ++c) {
    const size_t n = size_t{1} << c;
    const Signal x(n, 11 + c), reversed = x.reversed();
    const std::vector<Cld> want[2] = {zvks_test::referenceDft(x.complex(), -1),
                                      zvks_test::referenceDft(x.complex(), 1)};
    for (const Member& m : kMembers) {
      if (!zvks_test::levelRunnable(m.level) || c < m.firstOrder || c > m.lastOrder) continue;
      const Tables tables(c, m.twiddles);
      Aligned<float> work(2 * n), re(n), im(n), sibling(2 * n);
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(testing::Message() << m.level << " order " << c << (dir ? " inverse" : " forward"));
        m.mid[dir](x.re.data(), x.im.data(), re.data(), im.data(), static_cast<int>(n), tables.twiddles.data(),
                   tables.bitRev.data(), work.data());
        EXPECT_LE(zvks_test::relativeRms(asComplex(re.data(), im.data(), n), want[dir]), kEps32f * c);
        const std::vector<float> gotRe(re.data(), re.data() + n), gotIm(im.data(), im.data() + n);

        std::memcpy(sibling.data(), x.interleaved.data(), 8 * n);
        m.midSibling[dir](reinterpret_cast<Zvks32fc*>(sibling.data()), reinterpret_cast<Zvks32fc*>(sibling.data()), n,
                          tables.twiddles.data(), tables.bitRev.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe.data(), gotIm.data(), sibling.data(), n)) << "interleaved sibling";

        std::memcpy(re.data(), x.re.data(), 4 * n);
        std::memcpy(im.data(), x.im.data(), 4 * n);
        m.mid[dir](re.data(), im.data(), re.data(), im.data(), static_cast<int>(n), tables.twiddles.data(),
                   tables.bitRev.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe, re.data()) && sameBits(gotIm, im.data())) << "in place";

        Guarded<float> srcRe(x.re, 4), srcIm(x.im, 12), dstRe(n, 8), dstIm(n, 20);
        m.mid[dir](srcRe.data(), srcIm.data(), dstRe.data(), dstIm.data(), static_cast<int>(n), tables.twiddles.data(),
                   tables.bitRev.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe, dstRe.values().data()) && sameBits(gotIm, dstIm.values().data())) << "misaligned";
        EXPECT_TRUE(srcRe.values() == x.re && srcIm.values() == x.im);
        EXPECT_TRUE(dstRe.guardsIntact() && dstIm.guardsIntact());

        if (c < m.firstBlockOrder) continue;
        Guarded<float> dataRe(reversed.re, 4), dataIm(reversed.im, 8);
        m.block[dir](dataRe.data(), dataIm.data(), static_cast<int64_t>(n), tables.twiddles.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe, dataRe.values().data()) && sameBits(gotIm, dataIm.values().data()))
            << "block, misaligned";
        EXPECT_TRUE(dataRe.guardsIntact() && dataIm.guardsIntact());
        std::memcpy(re.data(), reversed.re.data(), 4 * n);
        std::memcpy(im.data(), reversed.im.data(), 4 * n);
        m.block[dir](re.data(), im.data(), static_cast<int64_t>(n), tables.twiddles.data(), work.data());
        EXPECT_TRUE(sameBits(gotRe, re.data()) && sameBits(gotIm, im.data())) << "block, aligned";
        std::memcpy(sibling.data(), reversed.interleaved.data(), 8 * n);
        m.blockSibling[dir](reinterpret_cast<Zvks32fc*>(sibling.data()), n, tables.twiddles.data(), work.data(), 1);
        EXPECT_TRUE(sameBits(gotRe.data(), gotIm.data(), sibling.data(), n)) << "interleaved block sibling";
      }
    }
  }
}

// x[1] = 1 through the 8-point path: the eighth roots carry sqrt(1/2) one ulp above the nearest float. At 16
// points the eighth root comes from the table instead, which holds the nearest float. No table, no work.
TEST(Split32f, ImpulsesPinTheRootsOfOneHalf) {
  constexpr uint32_t kR = 0x3F3504F4u, kNegR = 0xBF3504F4u, kOne = 0x3F800000u, kNegOne = 0xBF800000u;
  const uint32_t forward[16] = {kOne, 0, kR, kNegR, 0, kNegOne, kNegR, kNegR, kNegOne, 0, kNegR, kR, 0, kOne, kR, kR};
  const uint32_t inverse[16] = {kOne, 0, kR, kR, 0, kOne, kNegR, kR, kNegOne, 0, kNegR, kNegR, 0, kNegOne, kR, kNegR};
  for (const Member& m : kMembers) {
    if (!zvks_test::levelRunnable(m.level) || m.firstOrder > 3) continue;
    SCOPED_TRACE(m.level);
    for (int dir = 0; dir < 2; ++dir) {
      const uint32_t* expected = dir ? inverse : forward;
      float re[8] = {0, 1, 0, 0, 0, 0, 0, 0}, im[8] = {};
      m.mid[dir](re, im, re, im, 8, nullptr, nullptr, nullptr);
      for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(std::bit_cast<uint32_t>(re[k]), expected[2 * k]) << dir << " re " << k;
        EXPECT_EQ(std::bit_cast<uint32_t>(im[k]), expected[2 * k + 1]) << dir << " im " << k;
      }
    }
    const Tables tables(4, m.twiddles);
    Aligned<float> work(32);
    float re[16] = {0, 1}, im[16] = {}, outRe[16], outIm[16];
    m.mid[0](re, im, outRe, outIm, 16, tables.twiddles.data(), tables.bitRev.data(), work.data());
    EXPECT_EQ(std::bit_cast<uint32_t>(outRe[2]), 0x3F3504F3u);
    EXPECT_EQ(std::bit_cast<uint32_t>(outIm[2]), 0xBF3504F3u);
  }
}

using Sub8 = void(const float*, const float*, float*, int64_t, const float*, const int32_t*);
using Sub8Sibling = void(const Zvks32fc*, Zvks32fc*, uint64_t, const float*, const int32_t*, float*);
using Final = void(const float*, float*, float*, int64_t, int, const float*);
using FinalSibling = void(const Zvks32fc*, Zvks32fc*, uint64_t, int64_t, const float*);

struct Sub8Member {
  const char* level;
  Sub8* sub8[2];
  Sub8Sibling* sub8Sibling[2];
  Final* final[2];
  FinalSibling* finalSibling[2];
};

#define ZVKS_SUB8_MEMBER(p)                                                                      \
  {                                                                                              \
#p, {p##_ownzvks_cFftFwdSub8_32f_ReIm, p##_ownzvks_cFftInvSub8_32f_ReIm },                   \
         {p##_ownzvks_cFftFwdSub8_32fc, p##_ownzvks_cFftInvSub8_32fc },                          \
          {p##_ownzvks_cFftFwdRadix8Final_32f_ReIm, p##_ownzvks_cFftInvRadix8Final_32f_ReIm }, { \
      p##_ownzvks_cFftFwdRadix8Final_32fc, p##_ownzvks_cFftInvRadix8Final_32fc                   \
    }                                                                                            \
  }

const Sub8Member kSub8Members[] = {ZVKS_SUB8_MEMBER(u8), ZVKS_SUB8_MEMBER(n8), ZVKS_SUB8_MEMBER(y8)};

// The decimation-by-8 plan's three tables for N = 2^c points, from its builder.
struct PlanTables {
  Aligned<uint8_t> area;
  ZvksFftSpecReal_32f spec{};
  explicit PlanTables(int c) : area(9 * (size_t{1} << c) + 4096) {
    const Sine sine(c + 1);
    ownzvksFftInitPlanMT_32fc(&spec, c, sine.data, sine.order, area.data());
    spec.bitRevTable = reinterpret_cast<const int32_t*>(area.data());
  }
};

// Two sub-transform calls and the final pass give the N-point transform within eps log2(N); each stage has the
// bits of its interleaved sibling; misaligned sources and destinations and column ranges change nothing.
TEST(Split32f, DecimationByEightPathAtEveryLevelAndOrder) {
  for (int c = 9; c <= kLastOrder; ++c) {
    const size_t big = size_t{1} << c;
    const int64_t subLen = static_cast<int64_t>(big / 8);
    const Signal x(big, 40 + c);
    const std::vector<Cld> want[2] = {zvks_test::referenceDft(x.complex(), -1),
                                      zvks_test::referenceDft(x.complex(), 1)};
    const PlanTables plan(c);
    const float* twiddles = plan.spec.twiddles;
    const int32_t* bitRev = plan.spec.bitRevTable;
    const float* finalTwiddles = plan.spec.finalTwiddles;
    for (const Sub8Member& m : kSub8Members) {
      if (!zvks_test::levelRunnable(m.level)) continue;
      for (int dir = 0; dir < 2; ++dir) {
        SCOPED_TRACE(testing::Message() << m.level << " order " << c << (dir ? " inverse" : " forward"));
        Aligned<float> spectra(2 * big), siblingSpectra(2 * big), work(2 * big), re(big), im(big), sibling(2 * big);
        m.sub8[dir](x.re.data(), x.im.data(), spectra.data(), subLen, twiddles, bitRev);
        m.sub8[dir](x.re.data() + 4, x.im.data() + 4, spectra.data() + 8 * subLen, subLen, twiddles, bitRev);
        const Zvks32fc* in = reinterpret_cast<const Zvks32fc*>(x.interleaved.data());
        Zvks32fc* out = reinterpret_cast<Zvks32fc*>(siblingSpectra.data());
        for (int j = 0; j < 2; ++j)
          m.sub8Sibling[dir](in + 4 * j, out + 4 * j * subLen, subLen, twiddles, bitRev, work.data());
        EXPECT_EQ(std::memcmp(spectra.data(), siblingSpectra.data(), 8 * big), 0) << "sub-transforms";

        Guarded<float> srcRe(x.re, 4), srcIm(x.im, 8);
        m.sub8[dir](srcRe.data(), srcIm.data(), work.data(), subLen, twiddles, bitRev);
        m.sub8[dir](srcRe.data() + 4, srcIm.data() + 4, work.data() + 8 * subLen, subLen, twiddles, bitRev);
        EXPECT_EQ(std::memcmp(spectra.data(), work.data(), 8 * big), 0) << "misaligned sources";

        m.final[dir](spectra.data(), re.data(), im.data(), subLen, static_cast<int>(subLen), finalTwiddles);
        EXPECT_LE(zvks_test::relativeRms(asComplex(re.data(), im.data(), big), want[dir]), kEps32f * c);
        const std::vector<float> gotRe(re.data(), re.data() + big), gotIm(im.data(), im.data() + big);
        m.finalSibling[dir](reinterpret_cast<const Zvks32fc*>(spectra.data()),
                            reinterpret_cast<Zvks32fc*>(sibling.data()), subLen, subLen, finalTwiddles);
        EXPECT_TRUE(sameBits(gotRe.data(), gotIm.data(), sibling.data(), big)) << "interleaved final sibling";

        // Column ranges [0, 4), [4, subLen / 2) and [subLen / 2, subLen), into misaligned arrays.
        split_test::expectFinalByColumnRanges(m.final[dir], spectra.data(), subLen, 4, finalTwiddles, gotRe, gotIm, 12,
                                              4);
      }
    }
  }
}

// One order per level with tables written from their definitions, not by the builders, which read the same pass
// plan as the kernels: a schedule that both had wrong would pass every test above. Each level's schedule at that
// order, radices first pass first, as its kernels are specified: base 4096 points 4, 4, 8, 8, 4; u8, n8 and y8
// 4096 points 4, 4, 4, 8, 8, which their decimation by 8 also runs for its 4096-point sub-transforms; e9 8192
// points 4, then 4, 8, 4, 4 in each 2048-point slice, the first of them in records of four bins and the others of
// eight, then 4 over all of them. The mid-order, block and decimation-by-8 kernels transform with those tables
// within eps log2(n) of the reference, and the builders' tables hold their values.
TEST(Split32f, KernelsTransformWithTablesWrittenFromTheirDefinitions) {
  const auto quads = [](int64_t) { return 4; };
  const auto avx = [](int64_t span) { return span == 4 ? 4 : 8; };
  const struct {
    const Member& member;
    int order;
    std::vector<split_test::TablePass> passes;
    const Sub8Member* sub8;
  } cases[] = {
      {kMembers[0], 12, split_test::tablePasses({4, 4, 8, 8, 4}, quads), nullptr},
      {kMembers[1], 12, split_test::tablePasses({4, 4, 4, 8, 8}, quads), &kSub8Members[0]},
      {kMembers[2], 12, split_test::tablePasses({4, 4, 4, 8, 8}, quads), &kSub8Members[1]},
      {kMembers[3], 12, split_test::tablePasses({4, 4, 4, 8, 8}, quads), &kSub8Members[2]},
      {kMembers[4], 13, split_test::tablePasses({4, 4, 8, 4, 4, 4}, avx), nullptr},
  };
  for (const auto& c : cases) {
    const Member& m = c.member;
    if (!zvks_test::levelRunnable(m.level)) continue;
    const size_t n = size_t{1} << c.order;
    const std::vector<float> table = split_test::twiddlesFromDefinition<float>(c.passes);
    ASSERT_EQ(table.size(), 2 * n - 8) << m.level;
    const Aligned<float> twiddles = split_test::alignedCopy(table);
    const std::vector<int32_t> bitRev = split_test::bitRevFromDefinition(c.order);
    const Tables built(c.order, m.twiddles);
    EXPECT_EQ(split_test::firstFarFrom(built.twiddles.data(), table, 0x1p-24f), table.size()) << m.level;

    const Signal x(8 * n, 70 + c.order);
    const Signal head = x.head(n), reversed = head.reversed();
    Aligned<float> work(2 * n), re(n), im(n), spectra(16 * n);
    for (int dir = 0; dir < 2; ++dir) {
      SCOPED_TRACE(testing::Message() << m.level << (dir ? " inverse" : " forward"));
      const std::vector<Cld> want = zvks_test::referenceDft(head.complex(), dir ? 1 : -1);
      m.mid[dir](head.re.data(), head.im.data(), re.data(), im.data(), static_cast<int>(n), twiddles.data(),
                 bitRev.data(), work.data());
      EXPECT_LE(zvks_test::relativeRms(asComplex(re.data(), im.data(), n), want), kEps32f * c.order) << "mid-order";
      std::vector<float> dataRe(reversed.re), dataIm(reversed.im);
      m.block[dir](dataRe.data(), dataIm.data(), static_cast<int64_t>(n), twiddles.data(), work.data());
      EXPECT_LE(zvks_test::relativeRms(asComplex(dataRe.data(), dataIm.data(), n), want), kEps32f * c.order) << "block";
      if (c.sub8 == nullptr) continue;
      // Two sub-transform calls of n points, then the final radix-8 pass over all n columns.
      const Aligned<float> finalTwiddles =
          split_test::alignedCopy(split_test::twiddlesFromDefinition<float>({{8, static_cast<int64_t>(n), 4}}));
      const int64_t subLen = static_cast<int64_t>(n);
      std::vector<float> outRe(8 * n), outIm(8 * n);
      c.sub8->sub8[dir](x.re.data(), x.im.data(), spectra.data(), subLen, twiddles.data(), bitRev.data());
      c.sub8->sub8[dir](x.re.data() + 4, x.im.data() + 4, spectra.data() + 8 * subLen, subLen, twiddles.data(),
                        bitRev.data());
      c.sub8->final[dir](spectra.data(), outRe.data(), outIm.data(), subLen, static_cast<int>(subLen),
                         finalTwiddles.data());
      EXPECT_LE(zvks_test::relativeRms(asComplex(outRe.data(), outIm.data(), 8 * n),
                                       zvks_test::referenceDft(x.complex(), dir ? 1 : -1)),
                kEps32f * (c.order + 3))
          << "decimation by 8";
    }
  }
}

}  // namespace
