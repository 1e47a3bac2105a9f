// tables_test.cpp: the sine, split and complex twiddle tables of the double-precision FFT, pinned.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "fft/pass_plan.h"
#include "fft64/internal.h"

namespace {

// The first 32-byte boundary at or behind `bytes` past p: where a builder that reserves them returns.
const uint8_t* endAfter(const void* p, size_t bytes) {
  const auto* end = static_cast<const uint8_t*>(p) + bytes;
  return end + ((0 - reinterpret_cast<uintptr_t>(end)) & uintptr_t{31});
}

uint64_t bits(double x) { return std::bit_cast<uint64_t>(x); }
int64_t ulpsFromNearest(double got, long double exact) {
  return static_cast<int64_t>(bits(got)) - static_cast<int64_t>(bits(static_cast<double>(exact)));
}

constexpr long double kPi = 3.141592653589793238462643383279502884L;

TEST(SineTable1024, KeepsItsDeviationsFromTheNearestDoubles) {
  // A sample of the listed deviations, and entries that are the nearest doubles.
  struct Case {
    int k;
    int64_t ulps;
  };
  const Case cases[] = {{0, 0}, {1, 0}, {4, -1}, {7, 1}, {41, -2}, {82, -2}, {128, -1}, {129, 1}, {249, -1}, {256, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(ulpsFromNearest(zvksFftSinTable1024_64f[c.k], sinl(2 * kPi * c.k / 1024)), c.ulps) << c.k;
  EXPECT_EQ(bits(zvksFftSinTable1024_64f[128]), 0x3FE6A09E667F3BCCu);
  int deviating = 0;
  for (int k = 0; k <= 256; ++k)
    deviating += ulpsFromNearest(zvksFftSinTable1024_64f[k], sinl(2 * kPi * k / 1024)) != 0;
  EXPECT_EQ(deviating, 102);
}

TEST(SineTable, OrderElevenTakesSinesThenCosines) {
  std::vector<double> t(520, -7.0);
  const uint8_t* end = base_ownzvksFftInitSinTable_64f(11, t.data());
  EXPECT_EQ(end, endAfter(t.data(), 4104));  // 513 entries
  const double step = 6.283185307179586 / 2048;
  EXPECT_EQ(t[0], 0.0);
  EXPECT_EQ(t[512], 1.0);
  EXPECT_EQ(t[256], std::sin(256 * step));
  EXPECT_EQ(t[257], std::cos(255 * step));
  EXPECT_EQ(t[513], -7.0);
}

TEST(SplitTables, OneLevelRecordsOfTwoBins) {
  // Order 6 forward from the constant table, stride 16: 16 bins in 8 records.
  alignas(32) double fwd[64];
  const uint8_t* end =
      base_ownzvksFftInitTwiddlesRealFwd_64f(6, zvksFftSinTable1024_64f, 10, reinterpret_cast<uint8_t*>(fwd));
  EXPECT_EQ(end, reinterpret_cast<uint8_t*>(fwd) + 256);
  const double* s = zvksFftSinTable1024_64f;
  EXPECT_EQ(fwd[0], 0.5 * s[240]);
  EXPECT_EQ(fwd[1], 0.5 * s[224]);
  EXPECT_EQ(fwd[2], 0.5 - 0.5 * s[16]);
  EXPECT_EQ(fwd[3], 0.5 - 0.5 * s[32]);
  EXPECT_EQ(bits(fwd[29]), bits(0.0));
  EXPECT_EQ(bits(fwd[31]), bits(0.0));
  // Order 12 inverse: the last record is cos(2 pi 1023/4096), +0.0, -sin(2 pi 1023/4096), -1.0.
  std::vector<double> sine(1025 + 4);
  base_ownzvksFftInitSinTable_64f(12, sine.data());
  alignas(32) static double inv[2048];
  base_ownzvksFftInitTwiddlesRealInv_64f(12, sine.data(), 12, reinterpret_cast<uint8_t*>(inv));
  EXPECT_EQ(inv[2044], sine[1]);
  EXPECT_EQ(bits(inv[2045]), bits(0.0));
  EXPECT_EQ(inv[2046], 0.0 - sine[1023]);
  EXPECT_EQ(inv[2047], -1.0);
}

TEST(SplitTables, TwoLevelFromOrderEighteen) {
  const int order = 18;
  std::vector<double> sine((size_t{1} << order) / 4 + 8);
  base_ownzvksFftInitSinTable_64f(order, sine.data());
  std::vector<double> fwd(2 * (512 + 128) + 8), inv(fwd.size());
  const auto* f0 = reinterpret_cast<uint8_t*>(fwd.data());
  const uint8_t* end =
      base_ownzvksFftInitTwiddlesRealFwd_64f(order, sine.data(), order, reinterpret_cast<uint8_t*>(fwd.data()));
  base_ownzvksFftInitTwiddlesRealInv_64f(order, sine.data(), order, reinterpret_cast<uint8_t*>(inv.data()));
  EXPECT_EQ(end, endAfter(f0, 16 * (512 + 128)));
  EXPECT_EQ(std::memcmp(fwd.data(), inv.data(), 16 * (512 + 128)), 0);
  EXPECT_EQ(fwd[1024], 1.0);  // coarse entry 0 = (1.0, +0.0)
  EXPECT_EQ(bits(fwd[1025]), bits(0.0));
  const int64_t q = (int64_t{1} << order) / 4;
  EXPECT_EQ(fwd[1026], sine[q - 512]);  // coarse entry 1: bin 512
  EXPECT_EQ(fwd[1027], 0.0 - sine[512]);
  EXPECT_EQ(fwd[0], sine[q - 1]);  // fine bins 1 and 2 share the first record
  EXPECT_EQ(fwd[3], 0.0 - sine[2]);
  // One order below, the base tables are still one-level.
  std::vector<double> small(2 * (q / 2) + 8);
  const uint8_t* oneLevel =
      base_ownzvksFftInitTwiddlesRealInv_64f(17, sine.data(), order, reinterpret_cast<uint8_t*>(small.data()));
  EXPECT_EQ(oneLevel, endAfter(small.data(), 16 * (q / 2)));
}

TEST(ComplexTwiddles, RecordsFollowThePassPlan) {
  // Complex order 11: passes 8, 8, 4 after the first 8 points: 896 + 7168 + 24576 bytes in a reserve of 32768.
  std::vector<double> sine(2048 / 4 + 8);
  base_ownzvksFftInitSinTable_64f(11, sine.data());
  std::vector<double> t(4096 + 4, 9.0);
  const uint8_t* end = base_ownzvksFftInitTwiddles_64fc(10, sine.data(), 11, reinterpret_cast<uint8_t*>(t.data()));
  EXPECT_EQ(end, endAfter(t.data(), 16384));
  std::vector<double> c(4096 + 8, 9.0);
  sine.assign(4096 / 4 + 8, 0.0);
  base_ownzvksFftInitSinTable_64f(12, sine.data());
  end = base_ownzvksFftInitTwiddles_64fc(11, sine.data(), 12, reinterpret_cast<uint8_t*>(c.data()));
  EXPECT_EQ(end, endAfter(c.data(), 32768));
  // First record of the first radix-8 pass (length 64): 1.0, cos(2 pi/64), +0.0, -sin(2 pi/64).
  EXPECT_EQ(c[0], 1.0);
  EXPECT_EQ(c[1], sine[1024 - 64]);
  EXPECT_EQ(bits(c[2]), bits(0.0));
  EXPECT_EQ(c[3], 0.0 - sine[64]);
  // The last value: -sin(2 pi 1533/2048) of column 511, factor 3, read as sin(2 pi 509/2048).
  EXPECT_EQ(c[(896 + 7168 + 24576) / 8 - 1], sine[1018]);
  EXPECT_EQ(c[(896 + 7168 + 24576) / 8], 9.0);
}

TEST(ComplexTwiddles, AvxLevelPlansAndRecordsOfFourPositions) {
  // Bits per pass of the AVX level's plan, orders 4 to 18.
  using V = std::vector<int>;
  const V plans[] = {
      {2, 2},          {3, 2},  {3, 3},          {3, 2, 2}, {3, 3, 2},          {3, 3, 3}, {3, 3, 2, 2},
      {2, 3, 2, 2, 2}, V(6, 2), {2, 3, 3, 3, 2}, V(7, 2),   {2, 3, 3, 2, 3, 2}, V(8, 2),   {2, 3, 3, 2, 3, 2, 2},
      V(9, 2)};
  for (int c = 4; c <= 18; ++c) {
    const auto plan = zvks::once::fft::passPlan<double, zvks::Level::e9>(c);
    V got{plan.first == 8 ? 3 : 2};
    for (int i = 0; i < plan.count; ++i) got.push_back(plan.radix[i] == 8 ? 3 : 2);
    EXPECT_EQ(got, plans[c - 4]) << c;
  }
  // Order 11: passes 8, 4, 4, 4 after the first 4 points, 448 + (8 + 32 + 128) * 192 = 32704 bytes.
  std::vector<double> sine(2048 / 4 + 8);
  e9_ownzvksFftInitSinTable_64f(11, sine.data());
  std::vector<double> t(4096 + 8, 9.0);
  const uint8_t* end = e9_ownzvksFftInitTwiddles_64fc(11, sine.data(), 11, reinterpret_cast<uint8_t*>(t.data()));
  EXPECT_EQ(end, endAfter(t.data(), 32768));
  // The first record: four cosines of 2 pi q/32, then their negated sines.
  EXPECT_EQ(t[0], 1.0);
  EXPECT_EQ(t[1], sine[448]);
  EXPECT_EQ(bits(t[4]), bits(0.0));
  EXPECT_EQ(t[5], 0.0 - sine[64]);
  EXPECT_EQ(t[7], 0.0 - sine[192]);
  // The last value: -sin(2 pi 1533/2048), factor 3 of position 511, read as sin(2 pi 509/2048).
  EXPECT_EQ(t[32704 / 8 - 1], sine[509]);
  EXPECT_EQ(t[32704 / 8], 9.0);
}

TEST(ComplexTwiddles, EightPointsOrFewerWriteAndReserveNothing) {
  // Every builder of the pair and AVX layouts hands back its destination untouched, so the next table starts there.
  using Builder = uint8_t* (*)(int, const double*, int, uint8_t*);
  const Builder builders[] = {base_ownzvksFftInitTwiddles_64fc, ownzvksFftInitTwiddles_64fc,
                              e9_ownzvksFftInitTwiddles_64fc};
  for (const Builder build : builders)
    for (int order = 0; order <= 3; ++order) {
      alignas(32) double none[40];
      std::fill(std::begin(none), std::end(none), 9.0);
      auto* dst = reinterpret_cast<uint8_t*>(none);
      EXPECT_EQ(build(order, zvksFftSinTable1024_64f, 10, dst), dst) << order;
      EXPECT_TRUE(std::all_of(std::begin(none), std::end(none), [](double v) { return v == 9.0; })) << order;
    }
}

TEST(LevelTwiddles, AvxLevelRecordsOfFourColumns) {
  // Complex order 18 on the AVX level: 16 blocks of 2^14 points, column groups of 32, passes 4-4. The level's
  // first record: w_L^(n c) for n = 1 .. 3, L = 2^16, columns 0 .. 3, four cosines then four negated sines.
  const int order = 19;
  std::vector<double> sine((size_t{1} << order) / 4 + 8);
  e9_ownzvksFftInitSinTable_64f(order, sine.data());
  int planBytes, planInit, planWork;
  e9_ownzvksFftGetSizePlanLarge_64fc(order - 1, &planBytes, &planInit, &planWork);
  EXPECT_EQ(planWork, 0x40000);
  std::vector<uint8_t> buffer(planBytes + sizeof(ZvksFftSpecReal_64f) + 64);
  auto* spec = reinterpret_cast<ZvksFftSpecReal_64f*>(buffer.data() +
                                                      (32 - reinterpret_cast<uintptr_t>(buffer.data()) % 32) % 32);
  std::memset(spec, 0, sizeof(*spec));
  e9_ownzvksFftInitPlanLarge_64fc(spec, order - 1, sine.data(), order, reinterpret_cast<uint8_t*>(spec + 1), nullptr);
  EXPECT_EQ(spec->workBytes, 0x40000);
  const double* lv = spec->pLevelTwiddles[0];
  const int64_t q = (int64_t{1} << order) / 4;
  EXPECT_EQ(lv[0], 1.0);
  EXPECT_EQ(lv[1], sine[q - 8]);
  EXPECT_EQ(lv[3], sine[q - 24]);
  EXPECT_EQ(lv[5], 0.0 - sine[8]);
  EXPECT_EQ(lv[9], sine[q - 16]);  // n = 2, column 1
  // The last pass of the first group: records for columns 0 .. 63 of its 128, w_(2^18)^(n c) for n = 1, 2.
  const double* last = lv + 8 * 24;  // behind the first pass: eight records of three factors
  EXPECT_EQ(last[1], sine[q - 2]);
  EXPECT_EQ(last[13], 0.0 - sine[4]);  // n = 2, column 1
}

}  // namespace
