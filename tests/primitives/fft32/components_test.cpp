// components_test.cpp: the permutations, integer-path kernels and tables, fixed-size kernels, scaling and plans.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "fft32/internal.h"
#include "fft32/large_plan.h"
#include "fft32/real_16s.h"
#include "fft32/small_kernel_names.h"
#include "reference.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;

uint32_t reverseBits(uint32_t x, int bits) {
  uint32_t r = 0;
  for (int b = 0; b < bits; ++b) r |= ((x >> b) & 1u) << (bits - 1 - b);
  return r;
}

// Element i holds i: after a permutation element rev(i) must hold i.
template <typename E>
void expectReversed(const zvks_test::Guarded<E>& data, int order) {
  for (uint32_t i = 0; i < (1u << order); ++i) {
    const E e = data.at(reverseBits(i, order));
    uint32_t tag;
    std::memcpy(&tag, &e, sizeof(tag));
    ASSERT_EQ(tag, i) << "order " << order << " index " << i;
  }
  EXPECT_TRUE(data.guardsIntact());
}

template <typename E>
std::vector<E> tagged(size_t n) {
  std::vector<E> v(n);
  for (uint32_t i = 0; i < n; ++i) std::memcpy(&v[i], &i, sizeof(i));
  return v;
}

TEST(BitReversal, TableAndSwapListPermutationsReverseEveryIndex) {
  std::vector<int32_t> table((1 << 17) / 4 + 8), list((1 << 17) / 4 + 8);
  for (int order = 3; order <= 17; ++order) {
    const size_t n = size_t{1} << order;
    ownzvksFftInitBitRevTable(order, table.data());
    base_ownzvksFftInitBitRevSwap(order, list.data());
    for (size_t offset : {0, 4, 8}) {
      zvks_test::Guarded<Zvks32fc> inPlace(tagged<Zvks32fc>(n), offset), src(tagged<Zvks32fc>(n), offset),
          dst(n, offset + 4), swapped(tagged<Zvks32fc>(n), offset);
      base_ownzvksFftBitRevInplace_32fc(inPlace.data(), n, table.data());
      expectReversed(inPlace, order);
      base_ownzvksFftBitRev_32fc(src.data(), dst.data(), n, table.data());
      expectReversed(dst, order);
      EXPECT_EQ(src.values().size(), n);
      base_ownzvksFftBitRevSwap_32fc(swapped.data(), n, list.data());
      expectReversed(swapped, order);
    }
    // The n8 level's double permutations read the swap list.
    auto formOf = [&](const char* level) { return std::string_view(level) == "n8" ? list.data() : table.data(); };
    for (const auto& v : ZVKS_VARIANTS(ownzvksFftBitRevInplace_64fc)) {
      if (!v.runnable) continue;
      zvks_test::Guarded<Zvks64fc> wide(tagged<Zvks64fc>(n), 8);
      v.fn(wide.data(), n, formOf(v.level));
      expectReversed(wide, order);
    }
    for (const auto& v : ZVKS_VARIANTS(ownzvksFftBitRev_64fc)) {
      if (!v.runnable) continue;
      zvks_test::Guarded<Zvks64fc> wideSrc(tagged<Zvks64fc>(n), 0), wideOut(n, 8);
      v.fn(wideSrc.data(), wideOut.data(), n, formOf(v.level));
      expectReversed(wideOut, order);
    }
    zvks_test::Guarded<int32_t> narrow(tagged<int32_t>(n), 2), narrowOut(n, 1);
    base_ownzvksFftBitRevSwap_32s(narrow.data(), n, list.data());
    expectReversed(narrow, order);
    zvks_test::Guarded<int32_t> narrowSrc(tagged<int32_t>(n), 0);
    base_ownzvksFftBitRevSwapOut_32s(narrowSrc.data(), narrowOut.data(), n, list.data());
    expectReversed(narrowOut, order);
  }
  // Small swap lists: 4 elements exchange 1 and 2, 1 and 2 elements stay.
  int32_t small[4];
  base_ownzvksFftInitBitRevSwap(2, small);
  zvks_test::Guarded<Zvks32sc> four(tagged<Zvks32sc>(4), 0);
  base_ownzvksFftBitRevSwap_32sc(four.data(), 4, small);
  expectReversed(four, 2);
}

TEST(BitReversal, BuildersFollowTheirLayouts) {
  int32_t list[16];
  EXPECT_EQ(base_ownzvksFftInitBitRevSwap(1, list), reinterpret_cast<uint8_t*>(list));
  base_ownzvksFftInitBitRevSwap(5, list);
  const int32_t want5[9] = {4, 16, 12, 24, 0, 28, 20, 8, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(list[k], want5[k]);
  base_ownzvksFftInitBitRevSwap(4, list);
  const int32_t want4[5] = {4, 8, 0, 12, 0};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(list[k], want4[k]);
  // Two-level table of order 20: block entries rev(i) * 64 over 8 bits, then the swap list of order 12.
  std::vector<int32_t> twoLevel(256 + 1025 + 8);
  base_ownzvksFftInitBitRevTwoLevel(20, 6, twoLevel.data());
  EXPECT_EQ(twoLevel[1], 8192);
  EXPECT_EQ(twoLevel[2], 4096);
  EXPECT_EQ(twoLevel[255], 16320);
  std::vector<int32_t> swap12(1025 + 8);
  base_ownzvksFftInitBitRevSwap(12, swap12.data());
  EXPECT_EQ(std::memcmp(twoLevel.data() + 256, swap12.data(), 4 * 1025), 0);
}

TEST(IntegerPath, TablesHoldTheirStatedValues) {
  int16_t sine[600];
  base_ownzvksFftInitSinTable_16s(3, sine);
  EXPECT_EQ(sine[0], 0);
  EXPECT_EQ(sine[1], 11585);
  EXPECT_EQ(sine[2], 16384);
  base_ownzvksFftInitSinTable_16s(11, sine);
  const int16_t head[5] = {0, 50, 101, 151, 201};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(sine[k], head[k]);
  EXPECT_EQ(sine[256], 11585);
  EXPECT_EQ(sine[512], 16384);
  int16_t tw[32];
  base_ownzvksFftInitSinTable_16s(3, sine);
  base_ownzvksFftInitTwiddles_16s(3, sine, 3, tw);
  const int16_t entry1[4] = {11585, 11585, -11585, 11585}, entry3[4] = {-11585, 11585, -11585, -11585};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(tw[4 + k], entry1[k]);
    EXPECT_EQ(tw[12 + k], entry3[k]);
  }
  base_ownzvksFftInitTwiddles_16s(1, sine, 3, tw);
  const int16_t order1[8] = {16384, 0, 0, 16384, -16384, 0, 0, -16384};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(tw[k], order1[k]);
}

TEST(IntegerPath, KernelsAtTheirEdges) {
  Zvks32sc four[4] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}};
  int16_t sine[4], tw[16];
  base_ownzvksFftInitSinTable_16s(2, sine);
  base_ownzvksFftInitTwiddles_16s(2, sine, 2, tw);
  base_ownzvksFftRadix4_32sc(four, 4, 1, tw);
  const Zvks32sc want[4] = {{10, 0}, {-2, 0}, {-2, 2}, {-2, -2}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(four[k].re, want[k].re);
    EXPECT_EQ(four[k].im, want[k].im);
  }
  struct Narrow {
    int32_t v;
    int shift;
    int16_t want;
  };
  const Narrow cases[] = {{3, 1, 2},
                          {-3, 1, -1},
                          {65535, 1, 32767},
                          {-65539, 1, -32768},
                          {40000, 0, 32767},
                          {16383, -1, 32766},
                          {16384, -1, 32767},
                          {-16385, -1, -32768},
                          {-1, 40, 0},
                          {12345, 31, 0},
                          {1, -20, 32767},
                          {-1, -40, -32768},
                          {2147418112, 17, 16384},
                          {2147483647, 17, 16384}};
  for (const Narrow& c : cases) {
    int16_t out;
    base_ownzvksFftConvert_32s16s_Sfs(&c.v, &out, 1, c.shift);
    EXPECT_EQ(out, c.want) << c.v << " >> " << c.shift;
  }
  int32_t halves[3] = {65536, -1, 1};
  base_ownzvksFftMulInvSqrt2_32s(halves, 3);
  EXPECT_EQ(halves[0], 46340);
  EXPECT_EQ(halves[1], -1);
  EXPECT_EQ(halves[2], 0);
}

TEST(IntegerPath, RoundingSumAndShiftsAreTrue) {
  std::vector<uint8_t> spec(512), init(128), work(128);
  ZvksFftSpecReal_16s* s = nullptr;
  ASSERT_EQ(zvksFftInitReal_16s(&s, 1, zvksFftNoDiv, 0, spec.data(), init.data()), zvksStsOk);
  int16_t loud[2] = {32767, 32767}, silence[2] = {0, 0}, out[4];
  ASSERT_EQ(zvksFftFwdReal_16s_Sfs(loud, out, s, 2, work.data()), zvksStsOk);
  EXPECT_EQ(out[0], 16384);
  ASSERT_EQ(zvksFftFwdReal_16s_Sfs(silence, out, s, 17, work.data()), zvksStsOk);
  for (int16_t v : out) EXPECT_EQ(v, 0);
  ASSERT_EQ(zvksFftFwdReal_16s_Sfs(loud, out, s, -40, work.data()), zvksStsOk);
  EXPECT_EQ(out[0], 32767);
}

// The fixed-size kernels of a table against the reference, plain and scaled, in place and misaligned.
template <typename Table>
void checkSmallKernels(const Table& table, int complexEntries) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-1, 1);
  for (int k = 0; k <= 5; ++k) {
    const size_t n = size_t{1} << k;
    std::vector<float> x(n);
    for (auto& v : x) v = dist(rng);
    const std::vector<Cld> want = zvks_test::referenceRealDft(std::vector<long double>(x.begin(), x.end()));
    std::vector<float> y(n), z(n), scaled(n);
    table.real[k](x.data(), y.data());
    std::vector<Cld> got(n / 2 + 1);
    got[0] = y[0];
    if (n > 1) got[n / 2] = y[1];
    for (size_t j = 1; j < n / 2; ++j) got[j] = Cld(y[2 * j], y[2 * j + 1]);
    EXPECT_LE(zvks_test::relativeRms(got, want), 5e-7L) << "real " << k;
    table.realScaled[k](x.data(), scaled.data(), 1.0f);
    EXPECT_EQ(scaled, y) << "factor 1.0";
    z = x;
    table.real[k](z.data(), z.data());
    EXPECT_EQ(z, y) << "in place";
  }
  for (int k = 0; k < complexEntries; ++k) {
    const size_t n = size_t{1} << k;
    std::vector<float> x(2 * n);
    for (auto& v : x) v = dist(rng);
    std::vector<Cld> xc(n);
    for (size_t j = 0; j < n; ++j) xc[j] = Cld(x[2 * j], x[2 * j + 1]);
    const std::vector<Cld> want = zvks_test::referenceDft(xc, -1);
    zvks_test::Guarded<float> src(x, 4), dst(2 * n, 12);
    table.complex[k](src.data(), dst.data());
    const std::vector<float> y = dst.values();
    std::vector<Cld> got(n);
    for (size_t j = 0; j < n; ++j) got[j] = Cld(y[2 * j], y[2 * j + 1]);
    EXPECT_LE(zvks_test::relativeRms(got, want), 5e-7L) << "complex " << k;
    EXPECT_TRUE(dst.guardsIntact());
    std::vector<float> scaled(2 * n), half(2 * n);
    table.complexScaled[k](x.data(), scaled.data(), 1.0f);
    EXPECT_EQ(scaled, y);
    table.complexScaled[k](x.data(), half.data(), 0.5f);
    for (size_t j = 0; j < 2 * n; ++j) EXPECT_NEAR(half[j], 0.5f * y[j], 1e-6f);
  }
}

TEST(SmallKernels, EveryTableMatchesTheReference) {
  checkSmallKernels(base_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("u8")) checkSmallKernels(u8_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("n8")) checkSmallKernels(n8_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("y8")) checkSmallKernels(y8_zvksFftFwdSmallKernels_32f, 6);
  if (zvks_test::levelRunnable("e9")) checkSmallKernels(e9_zvksFftFwdSmallKernels_32f, 7);
  EXPECT_EQ(zvksFftSmallKernelsMdct_32fc.base[4], base_ownzvksFftFwdSmall_32fc_Order4);
  EXPECT_EQ(zvksFftSmallKernelsMdct_32fc.e9Scaled[6], e9_ownzvksFftFwdSmall_32fc_Order6_Scaled);
  EXPECT_EQ(sizeof(zvksFftSmallKernelsMdct_32fc), 50 * sizeof(void*));
}

TEST(SmallKernels, PinnedBitPatterns) {
  const float impulse8[8] = {0, 1, 0, 0, 0, 0, 0, 0};
  float y[8];
  base_ownzvksFftFwdSmall_32f_Order3(impulse8, y);
  const uint32_t want8[8] = {0x3F800000, 0xBF800000, 0x3F3504F3, 0xBF3504F3, 0, 0xBF800000, 0xBF3504F3, 0xBF3504F3};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(std::bit_cast<uint32_t>(y[k]), want8[k]) << k;
  const float z4[8] = {0, 0, 1, 0, 0, 0, 0, 0};
  float x4[8];
  base_ownzvksFftFwdSmall_32fc_Order2(z4, x4);
  const float wantZ4[8] = {1, 0, 0, -1, -1, 0, 0, 1};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(x4[k], wantZ4[k]);
  const float ramp[4] = {1, 2, 3, 4};
  float r4[4];
  ownzvksFftFwdSmall_32f_Order2_Scaled(ramp, r4, 0.5f);
  const float wantR4[4] = {5, -1, -1, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r4[k], wantR4[k]);
}

TEST(Scaling, ChecksAndShortcuts) {
  for (const auto& v : ZVKS_VARIANTS(ownzvksMulCInplace_32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    float data[19];
    EXPECT_EQ(v.fn(2.0f, nullptr, 0), zvksStsNullPointerErr);
    EXPECT_EQ(v.fn(2.0f, data, 0), zvksStsLengthErr);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int i = 0; i < 19; ++i) data[i] = i % 3 == 0 ? nan : -0.0f;
    EXPECT_EQ(v.fn(1.0f, data, 19), zvksStsOk);
    EXPECT_TRUE(std::isnan(data[0]));
    EXPECT_EQ(std::bit_cast<uint32_t>(data[1]), 0x80000000u);
    EXPECT_EQ(v.fn(-0.0f, data, 19), zvksStsOk);
    for (float f : data) EXPECT_EQ(std::bit_cast<uint32_t>(f), 0u);
    for (int n : {1, 10, 11, 19}) {
      zvks_test::Guarded<float> buf(n, 1);
      std::vector<float> values(n);
      for (int i = 0; i < n; ++i) values[i] = 1.5f + i;
      buf.assign(values);
      EXPECT_EQ(v.fn(3.0f, buf.data(), n), zvksStsOk);
      for (int i = 0; i < n; ++i) EXPECT_EQ(buf.at(i), values[i] * 3.0f);
      EXPECT_TRUE(buf.guardsIntact());
    }
  }
}

TEST(Plans, SizesOfTheLargeAndDecimationPlans) {
  struct Case {
    int order, plan, work;
  };
  const Case base[] = {{17, 720960, 65536},     {18, 1441856, 131072},   {19, 2883648, 262144},
                       {20, 4723776, 524288},   {21, 8656960, 262144},   {22, 16916544, 262144},
                       {25, 134844480, 262144}, {28, 1078726720, 524288}};
  for (const Case& c : base) {
    int plan, init, work;
    base_ownzvksFftGetSizePlanLarge_32fc(c.order, &plan, &init, &work);
    EXPECT_EQ(plan, c.plan) << c.order;
    EXPECT_EQ(init, 0);
    EXPECT_EQ(work, c.work) << c.order;
  }
  int plan, init, work;
  if (zvks_test::levelRunnable("u8")) {
    u8_ownzvksFftGetSizePlanLarge_32fc(20, &plan, &init, &work);
    EXPECT_EQ(work, 131072);
  }
  if (zvks_test::levelRunnable("e9")) {
    e9_ownzvksFftGetSizePlanLarge_32fc(22, &plan, &init, &work);
    EXPECT_EQ(work, 2097152);
  }
  ownzvksFftGetSizePlanMT_32fc(13, &plan, &init, &work);
  EXPECT_EQ(plan, 65568);
  EXPECT_EQ(init, 0);
  EXPECT_EQ(work, 65536);
  uint8_t bytes[4] = {1, 2, 3, 4}, copy[4] = {};
  EXPECT_EQ(base_ownzvksFftCopy_8u(nullptr, copy, 0), zvksStsNullPointerErr);
  EXPECT_EQ(base_ownzvksFftCopy_8u(bytes, copy, 0), zvksStsLengthErr);
  EXPECT_EQ(base_ownzvksFftCopy_8u(bytes, copy, 4), zvksStsOk);
  EXPECT_EQ(copy[3], 4);
}

TEST(Plans, SplitTwiddleLayouts) {
  std::vector<float> fwd(2 * 1152 + 64), inv(2 * 1152 + 64);
  std::vector<float> sine((1 << 19) / 4 + 8);
  base_ownzvksFftInitSinTable_32f(19, sine.data());
  base_ownzvksFftInitTwiddlesRealFwd_32f(19, sine.data(), 19, reinterpret_cast<uint8_t*>(fwd.data()));
  base_ownzvksFftInitTwiddlesRealInv_32f(19, sine.data(), 19, reinterpret_cast<uint8_t*>(inv.data()));
  EXPECT_EQ(std::memcmp(fwd.data(), inv.data(), 8 * 1152), 0);
  EXPECT_EQ(fwd[2048], 1.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(fwd[2049]), 0u);
  float order4[8];
  base_ownzvksFftInitTwiddlesRealFwd_32f(4, zvksFftSinTable1024_32f, 10, reinterpret_cast<uint8_t*>(order4));
  EXPECT_EQ(std::bit_cast<uint32_t>(order4[2]), 0u);
  EXPECT_EQ(std::bit_cast<uint32_t>(order4[6]), 0u);
  EXPECT_EQ(order4[1], 0.5f * zvksFftSinTable1024_32f[256 - 64]);
}

}  // namespace
