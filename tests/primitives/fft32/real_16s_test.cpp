// real_16s_test.cpp: the public forward real FFT of 16-bit data.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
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

// What the transform must give, from the exact DFT: the flag's normalisation and 2^-scale applied exactly, then
// rounded as the path rounds (ties to even on the float path; halves up on the integer path and at order 0) and
// saturated. `slack` bounds, in output units, how far the path's own arithmetic may stray before that rounding:
// every value that rounds from within it of the exact one passes, so that away from the rounding boundaries only
// the exactly rounded value does.
struct Expected {
  long double value, slack;
  bool halvesUp;
  static long double saturated(long double v) { return std::clamp(v, -32768.0L, 32767.0L); }
  long double low() const {
    if (slack > 0) return saturated(ceill(value - slack - 0.5L));
    const long double below = floorl(value), fraction = value - below;
    if (fraction != 0.5L) return saturated(fraction < 0.5L ? below : below + 1);
    return saturated(halvesUp || fmodl(below, 2) != 0 ? below + 1 : below);
  }
  long double high() const { return slack > 0 ? saturated(floorl(value + slack + 0.5L)) : low(); }
};

struct SweepCase {
  int order, flag, hint, scale;
  std::vector<int16_t> x;
  bool exactInput;  // an impulse at x[0] or a constant: every path computes it without rounding
};

// Whether the public transform takes its integer path, and that path's shift of the widened samples.
bool integerPath(int order, int hint) { return order == 0 || (hint <= 1 && order <= 3); }
int widening(int order) { return std::max(15 - order, 0) + 1; }

std::vector<Expected> expectedSpectrum(const SweepCase& c) {
  const size_t n = c.x.size();
  const long double bigN = static_cast<long double>(n);
  long double norm = 1;
  if (c.order > 0 && c.flag == zvksFftDivFwdByN) norm = 1 / bigN;
  if (c.order > 0 && c.flag == zvksFftDivBySqrtN) norm = 1 / sqrtl(bigN);
  const long double unit = norm * std::ldexp(1.0L, -c.scale);
  long double sumAbs = 0, sumSquares = 0;
  for (int16_t v : c.x) {
    sumAbs += std::abs(v);
    sumSquares += static_cast<long double>(v) * v;
  }
  const bool onIntegers = integerPath(c.order, c.hint);
  long double slack;
  if (onIntegers) {
    // Exact below order 3 but for the 1/sqrt(2) step of odd orders; the Q14 products of order 3's split and that
    // step are within 3e-5 of their values, each rounding within a unit of the widened samples.
    const bool oddHalfStep = c.flag == zvksFftDivBySqrtN && c.order % 2 == 1;
    const bool exact = c.order == 0 || ((c.order < 3 || c.exactInput) && !oddHalfStep);
    slack = exact ? 0 : (3e-5L * sumAbs + 8 * std::ldexp(1.0L, -widening(c.order))) * unit;
  } else {
    // The single-precision error of a bin grows with the passes, about log2 N roundings of the input's norm
    // (measured: at most 0.75 of it at every level to order 12); the factor 1/sqrt(N) is an estimate within a few
    // units in its last place.
    const long double epsilon = std::ldexp(1.0L, -24);
    const bool exact = c.exactInput && c.flag != zvksFftDivBySqrtN;
    slack = exact ? 0 : 1.5L * epsilon * (c.order + 1) * sqrtl(sumSquares) * unit + 4 * epsilon * 32768;
  }
  std::vector<long double> xl(c.x.begin(), c.x.end());
  std::vector<zvks_test::Cld> spectrum = zvks_test::referenceRealDft(xl);
  // Where the path is exact, so is the spectrum an integer one (an impulse or a constant, or orders to 2 with their
  // twiddles of 1 and i), while the reference's roots of the quarter turns are only close to 0 and 1.
  if (slack == 0)
    for (auto& z : spectrum) z = zvks_test::Cld(roundl(z.real()), roundl(z.imag()));
  std::vector<Expected> want;
  for (size_t k = 0; k <= n / 2; ++k) {
    want.push_back({spectrum[k].real() * unit, slack, onIntegers});
    want.push_back({n == 1 ? 0 : spectrum[k].imag() * unit, slack, onIntegers});
  }
  if (onIntegers) {
    // The integer path's sums wrap in 32 bits: these cases keep the widened spectrum and its rounding sum inside.
    long double largest = 0;
    for (const auto& z : spectrum) largest = std::max({largest, fabsl(z.real()), fabsl(z.imag())});
    const int shift = c.scale + widening(c.order) + (c.flag == zvksFftDivFwdByN ? c.order : 0) +
                      (c.flag == zvksFftDivBySqrtN ? c.order / 2 : 0);
    EXPECT_LT(largest * std::ldexp(1.0L, widening(c.order)) + std::ldexp(1.0L, shift - 1), 2147483648.0L);
  }
  return want;
}

// Every flag at every order to 12 and at every level, on both paths, against the exactly rounded DFT: random
// spectra, loud ones that saturate, and impulses and constants whose halves every path computes exactly, so that
// each path's rounding of ties shows.
TEST(PublicRealFft16s, EveryFlagRoundsTheExactTransform) {
  const int flags[] = {zvksFftNoDiv, zvksFftDivBySqrtN, zvksFftDivFwdByN, zvksFftDivInvByN};
  size_t checked = 0, nearBoundary = 0;
  for (int order = 0; order <= 12; ++order) {
    const size_t n = size_t{1} << order;
    std::mt19937 rng(500 + order);
    std::uniform_int_distribution<int> loud(-32768, 32767), quiet(-16383, 16383);
    std::vector<int16_t> loudX(n), quietX(n), impulse(n, 0), constant(n, -3);
    for (auto& v : loudX) v = static_cast<int16_t>(loud(rng));
    for (auto& v : quietX) v = static_cast<int16_t>(quiet(rng));
    impulse[0] = 5;
    for (int flag : flags) {
      // log2 of the flag's divisor, doubled: the scale that keeps a random spectrum about as loud as its input.
      const int twiceDivisor = flag == zvksFftDivFwdByN ? 2 * order : (flag == zvksFftDivBySqrtN ? order : 0);
      const int natural = (order - twiceDivisor + 1) / 2;
      // The scales that put a half on every bin of the impulse and on bin 0 of the constant.
      const int impulseTie = 1 - twiceDivisor / 2, constantTie = order + 1 - twiceDivisor / 2;
      for (int hint : {1, 2}) {
        if (hint == 1 && order > 3) continue;  // both hints take the float path there
        std::vector<SweepCase> cases = {{order, flag, hint, natural, loudX, false},
                                        {order, flag, hint, natural - 3, loudX, false},
                                        {order, flag, hint, natural, quietX, false},
                                        {order, flag, hint, natural + 4, quietX, false}};
        if (twiceDivisor % 2 == 0) {
          cases.push_back({order, flag, hint, impulseTie, impulse, true});
          cases.push_back({order, flag, hint, constantTie, constant, true});
        }
        for (const SweepCase& c : cases) {
          const std::vector<Expected> want = expectedSpectrum(c);
          for (const auto& slot : zvks_test::slots()) {
            if (!slot.runnable) continue;
            zvks_test::LevelScope level(static_cast<ZvksCpuLevel>(slot.index));
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag << " hint " << hint << " scale "
                                            << c.scale << " slot " << slot.index);
            PublicSpec spec(order, flag, hint);
            ASSERT_EQ(spec.status, zvksStsOk);
            const std::vector<int16_t> got = spec.forward(c.x, c.scale);
            ASSERT_EQ(got.size(), want.size());
            int wrong = 0;
            for (size_t i = 0; i < got.size(); ++i) {
              const long double low = want[i].low(), high = want[i].high();
              if ((got[i] < low || got[i] > high) && wrong++ < 3)
                ADD_FAILURE() << "value " << i << ": " << got[i] << " for " << static_cast<double>(want[i].value);
              ++checked;
              nearBoundary += high > low;
            }
            EXPECT_EQ(wrong, 0);
          }
        }
      }
    }
  }
  // The slack must leave the test its teeth: nearly every value is held to the exact rounding.
  EXPECT_LT(nearBoundary, checked / 10) << nearBoundary << " of " << checked;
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
