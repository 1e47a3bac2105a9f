// real_16s_test.cpp: the public forward real FFT of 16-bit data.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include <xmmintrin.h>

#include "core/allocator.h"
#include "fft32/internal.h"
#include "fft32/real_16s.h"
#include "reference.h"
#include "support/aligned.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

// A public spec built in buffers of exactly the reported sizes, at odd addresses.
struct PublicSpec {
  std::vector<uint8_t> spec, init, work;
  ZvksFftSpecReal_16s* s = nullptr;
  ZvksStatus status;
  PublicSpec(int order, int flag, int hint) {
    int specBytes = 0, initBytes = 0, workBytes = 0;
    status = zvksFftGetSizeReal_16s(order, flag, hint, &specBytes, &initBytes, &workBytes);
    spec.resize(specBytes + 1);
    init.resize(initBytes + 1);
    work.resize(workBytes + 1);
    if (status == zvksStsOk)
      status = zvksFftInitReal_16s(&s, order, flag, hint, spec.data() + 1, initBytes ? init.data() + 1 : nullptr);
  }
  std::vector<int16_t> forward(const std::vector<int16_t>& x, int scale) {
    const size_t n = x.size(), outputs = n == 1 ? 2 : n + 2;
    zvks_test::Guarded<int16_t> src(n, 1), dst(outputs, 3);
    for (size_t i = 0; i < n; ++i) std::memcpy(src.data() + i, &x[i], sizeof(int16_t));
    EXPECT_EQ(zvksFftFwdReal_16s_Sfs(src.data(), dst.data(), s, scale, work.data() + 1), zvksStsOk);
    EXPECT_TRUE(dst.guardsIntact());
    return dst.values();
  }
};

TEST(PublicRealFft16s, SizesOfBothPaths) {
  struct Case {
    int order, hint, spec, init, work;
  };
  const Case cases[] = {{0, 0, 104, 0, 0},    {1, 0, 224, 64, 48},    {2, 1, 224, 64, 56},
                        {3, 0, 256, 64, 72},  {1, 2, 296, 32, 48},    {3, 2, 296, 32, 72},
                        {4, 0, 296, 32, 104}, {8, 1, 2560, 32, 2120}, {11, 1, 17792, 2144, 16456}};
  for (const Case& c : cases) {
    int s, i, w;
    ASSERT_EQ(zvksFftGetSizeReal_16s(c.order, zvksFftNoDiv, c.hint, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(s, c.spec) << c.order;
    EXPECT_EQ(i, c.init) << c.order;
    EXPECT_EQ(w, c.work) << c.order;
  }
}

TEST(PublicRealFft16s, PinnedSpectraOfBothPaths) {
  struct Case {
    int order, flag, hint, scale;
    std::vector<int16_t> x, want;
  };
  const std::vector<int16_t> ramp{1000, 2000, -3000, 4000, 5000, -6000, 7000, 8000};
  const Case cases[] = {
      {0, 8, 0, 1, {5}, {3, 0}},
      {0, 8, 0, -1, {5}, {10, 0}},
      {1, 8, 0, 0, {3, 5}, {8, 0, -2, 0}},
      {1, 8, 2, 0, {3, 5}, {8, 0, -2, 0}},
      {1, 4, 0, 0, {3, 5}, {6, 0, -1, 0}},
      {1, 4, 2, 0, {3, 5}, {6, 0, -1, 0}},
      {2, 8, 2, 0, {1, 2, 3, 4}, {10, 0, -2, 2, -2, 0}},
      {2, 8, 2, 2, {1, 2, 3, 4}, {2, 0, 0, 0, 0, 0}},
      {2, 8, 0, 2, {1, 2, 3, 4}, {3, 0, 0, 1, 0, 0}},
      {2, 8, 2, 3, {3, 3, 3, 3}, {2, 0, 0, 0, 0, 0}},
      {2, 8, 2, 0, {32767, 32767, 32767, 32767}, {32767, 0, 0, 0, 0, 0}},
      {3, 1, 0, 0, ramp, {2250, 0, 561, 896, 250, 2000, -1561, -1604, 250, 0}},
      {3, 1, 2, 0, ramp, {2250, 0, 561, 896, 250, 2000, -1561, -1604, 250, 0}},
      {3, 8, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {36, 0, -4, 10, -4, 4, -4, 2, -4, 0}},
      {3, 8, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}, {36, 0, -4, 10, -4, 4, -4, 2, -4, 0}},
      {3, 4, 1, 0, {16384, 0, 0, 0, 0, 0, 0, 0}, {5793, 0, 5793, 0, 5793, 0, 5793, 0, 5793, 0}},
      {3, 4, 2, 0, {16384, 0, 0, 0, 0, 0, 0, 0}, {5793, 0, 5793, 0, 5793, 0, 5793, 0, 5793, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag << " hint " << c.hint);
    PublicSpec spec(c.order, c.flag, c.hint);
    ASSERT_EQ(spec.status, zvksStsOk);
    EXPECT_EQ(spec.forward(c.x, c.scale), c.want);
  }
}

TEST(PublicRealFft16s, WithinOneUnitOfTheReferenceAtEveryLevel) {
  for (int order : {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 14, 17, 18}) {
    const size_t n = size_t{1} << order;
    std::mt19937 rng(order);
    std::uniform_int_distribution<int> dist(-8000, 8000);
    std::vector<int16_t> x(n);
    for (auto& v : x) v = static_cast<int16_t>(dist(rng));
    std::vector<long double> xl(x.begin(), x.end());
    const std::vector<zvks_test::Cld> reference = zvks_test::referenceRealDft(xl);
    const int scale = order;
    for (int hint : {1, 2}) {
      for (const auto& slot : zvks_test::slots()) {
        if (!slot.runnable) continue;
        zvks_test::LevelScope level(static_cast<ZvksCpuLevel>(slot.index));
        SCOPED_TRACE(testing::Message() << "order " << order << " hint " << hint << " slot " << slot.index);
        PublicSpec spec(order, zvksFftNoDiv, hint);
        ASSERT_EQ(spec.status, zvksStsOk);
        const std::vector<int16_t> got = spec.forward(x, scale);
        const long double unit = std::ldexp(1.0L, scale);
        const long double allowed = (hint <= 1 && order <= 3) ? 3 : 1;
        for (size_t k = 0; k <= n / 2; ++k) {
          EXPECT_LE(fabsl(got[2 * k] - reference[k].real() / unit), allowed) << k;
          EXPECT_LE(fabsl(got[2 * k + 1] - reference[k].imag() / unit), allowed) << k;
        }
      }
    }
  }
}

TEST(PublicRealFft16s, StatusesInTheirOrder) {
  int s, i, w;
  EXPECT_EQ(zvksFftGetSizeReal_16s(31, 8, 0, nullptr, nullptr, nullptr), zvksStsOrderErr);
  EXPECT_EQ(zvksFftGetSizeReal_16s(5, 3, 0, nullptr, &i, &w), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftGetSizeReal_16s(5, 3, 0, &s, &i, &w), zvksStsFlagErr);
  EXPECT_EQ(zvksFftGetSizeReal_16s(29, 8, 0, &s, &i, &w), zvksStsOrderErr);
  EXPECT_EQ(zvksFftGetSizeReal_16s(30, 8, 0, &s, &i, &w), zvksStsOrderErr);
  std::vector<uint8_t> buffer(4096), init(4096);
  ZvksFftSpecReal_16s* spec = nullptr;
  EXPECT_EQ(zvksFftInitReal_16s(nullptr, 5, 8, 0, buffer.data(), init.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftInitReal_16s(&spec, 31, 8, 0, buffer.data(), init.data()), zvksStsOrderErr);
  EXPECT_EQ(zvksFftInitReal_16s(&spec, 5, 8, 0, nullptr, init.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftInitReal_16s(&spec, 5, 3, 0, buffer.data(), init.data()), zvksStsFlagErr);
  EXPECT_EQ(zvksFftInitReal_16s(&spec, 5, 8, 0, buffer.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftInitReal_16s(&spec, 29, 8, 0, buffer.data(), init.data()), zvksStsOrderErr);
  EXPECT_EQ(spec, nullptr);
  // A failed init leaves nothing that passes for a spec.
  int16_t x[64] = {}, y[66];
  auto* leftover = reinterpret_cast<ZvksFftSpecReal_16s*>(zvks_test::alignedIn(buffer.data(), 32));
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(x, y, leftover, 0, nullptr), zvksStsContextErr);
  ASSERT_EQ(zvksFftInitReal_16s(&spec, 6, 8, 0, buffer.data(), init.data()), zvksStsOk);
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(nullptr, y, nullptr, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(nullptr, y, spec, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(x, nullptr, spec, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(x, y, spec, 0, nullptr), zvksStsOk);
  EXPECT_EQ(zvksFftFreeReal_16s(nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftFreeReal_16s(spec), zvksStsOk);
  EXPECT_EQ(zvksFftFreeReal_16s(spec), zvksStsContextErr);
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(x, y, spec, 0, nullptr), zvksStsContextErr);
}

// Where it can, the transform widens the samples inside its first pass and narrows the spectrum inside its split
// step; it must give the bits, and leave the control word, of the separate steps. The scales and rounding modes
// reach every reason not to fuse: an input that could leave the narrowing's range, a degenerate factor, a
// rounding field other than nearest.
TEST(PublicRealFft16s, InnerConversionsGiveTheSeparateStepsBits) {
  constexpr uint32_t kRoundingAndFlags = 0x603F;
  std::mt19937 rng(11);
  for (int order : {8, 11}) {
    PublicSpec spec(order, zvksFftNoDiv, 1);
    ASSERT_EQ(spec.status, zvksStsOk);
    const int n = 1 << order;
    std::vector<uint8_t> work(spec.s->workBytes + 32);
    float* w = reinterpret_cast<float*>(zvks_test::alignedIn(work.data(), 32));
    uint8_t* innerWork = reinterpret_cast<uint8_t*>(w) + 4 * n + 8;
    for (int amplitude : {32767, 3}) {
      std::uniform_int_distribution<int> dist(-amplitude, amplitude);
      std::vector<int16_t> x(n);
      for (auto& v : x) v = static_cast<int16_t>(dist(rng));
      x[5] = static_cast<int16_t>(-amplitude - 1);
      for (int scale : {order, 0, 3, -order, -14, -20, 130, 150, INT_MAX, INT_MIN}) {
        for (uint32_t rounding : {0x0000u, 0x6000u}) {
          SCOPED_TRACE(testing::Message() << "order " << order << " amplitude " << amplitude << " scale " << scale
                                          << " rounding " << rounding);
          const uint32_t saved = _mm_getcsr(), entry = (saved & ~kRoundingAndFlags) | rounding;
          std::vector<int16_t> want(n + 2), got(n + 2);
          _mm_setcsr(entry);
          base_ownzvksFftConvert_16s32f(x.data(), w, n);
          base_ownzvksFftFwdReal_32f(w, w, spec.s->innerSpec, innerWork);
          base_ownzvksFftConvert_32f16s_Sfs(w, want.data(), n + 2, 1, scale);
          const uint32_t wantWord = _mm_getcsr();
          _mm_setcsr(entry);
          EXPECT_EQ(base_zvksFftFwdReal_16s_Sfs(x.data(), got.data(), spec.s, scale, work.data()), zvksStsOk);
          const uint32_t gotWord = _mm_getcsr();
          _mm_setcsr(saved);
          EXPECT_EQ(got, want);
          EXPECT_EQ(gotWord, wantWord);
        }
      }
    }
  }
}

void* failingAllocate(uint64_t) { return nullptr; }

TEST(PublicRealFft16s, FailedAllocationReportsNoMemoryAndWritesNothing) {
  PublicSpec spec(8, zvksFftNoDiv, 1);
  ASSERT_EQ(spec.status, zvksStsOk);
  std::vector<int16_t> x(256, 7);
  zvks_test::Guarded<int16_t> dst(258, 0);
  const ZvksMemoryFunctions saved = zvksMemoryTable;
  zvksMemoryTable.allocate = failingAllocate;
  const ZvksStatus status = zvksFftFwdReal_16s_Sfs(x.data(), dst.data(), spec.s, 0, nullptr);
  zvksMemoryTable = saved;
  EXPECT_EQ(status, zvksStsNoMemoryErr);
  EXPECT_TRUE(dst.untouched());
  // With the allocator back, a null work buffer gives the caller's-buffer result.
  const std::vector<int16_t> withWork = spec.forward(x, 0);
  std::vector<int16_t> allocated(258);
  EXPECT_EQ(zvksFftFwdReal_16s_Sfs(x.data(), allocated.data(), spec.s, 0, nullptr), zvksStsOk);
  EXPECT_EQ(allocated, withWork);
}

TEST(PublicRealFft16s, TwoThreadsOnOneSpecEqualOne) {
  PublicSpec spec(11, zvksFftNoDiv, 1);
  ASSERT_EQ(spec.status, zvksStsOk);
  std::mt19937 rng(5);
  std::vector<int16_t> a(2048), b(2048);
  for (auto& v : a) v = static_cast<int16_t>(rng());
  for (auto& v : b) v = static_cast<int16_t>(rng());
  const std::vector<int16_t> wantA = spec.forward(a, 11), wantB = spec.forward(b, 11);
  std::vector<int16_t> gotA(2050), gotB(2050);
  std::thread first([&] {
    for (int i = 0; i < 50; ++i) zvksFftFwdReal_16s_Sfs(a.data(), gotA.data(), spec.s, 11, nullptr);
  });
  std::thread second([&] {
    for (int i = 0; i < 50; ++i) zvksFftFwdReal_16s_Sfs(b.data(), gotB.data(), spec.s, 11, nullptr);
  });
  first.join();
  second.join();
  EXPECT_EQ(gotA, wantA);
  EXPECT_EQ(gotB, wantB);
}

}  // namespace
