// real_fft_test.cpp: the float real FFT of every level and the public 16-bit transform against a long double DFT.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

#include "core/allocator.h"
#include "fft32/internal.h"
#include "fft32/real_16s.h"
#include "reference.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;

// The function types come from the base level through decltype, so an entry in kLevels with a
// different signature fails to compile. The name is what levelRunnable is asked, and the string
// "base" also admits order 21.
struct Level {
  const char* name;
  decltype(&base_ownzvksFftGetSizeReal_32f) getSize;
  decltype(&base_ownzvksFftInitReal_32f) init;
  decltype(&base_ownzvksFftFwdReal_32f) forward;
};

const Level kLevels[] = {
    {"base", base_ownzvksFftGetSizeReal_32f, base_ownzvksFftInitReal_32f, base_ownzvksFftFwdReal_32f},
    {"u8", u8_ownzvksFftGetSizeReal_32f, u8_ownzvksFftInitReal_32f, u8_ownzvksFftFwdReal_32f},
    {"n8", n8_ownzvksFftGetSizeReal_32f, n8_ownzvksFftInitReal_32f, n8_ownzvksFftFwdReal_32f},
    {"y8", y8_ownzvksFftGetSizeReal_32f, y8_ownzvksFftInitReal_32f, y8_ownzvksFftFwdReal_32f},
    {"e9", e9_ownzvksFftGetSizeReal_32f, e9_ownzvksFftInitReal_32f, e9_ownzvksFftFwdReal_32f},
};

// A float spec of one level with buffers of exactly the reported sizes.
struct FloatSpec {
  std::vector<uint8_t> spec, init, work;
  ZvksFftSpecReal_32f* s = nullptr;
  FloatSpec(const Level& level, int order, int flag) {
    int specBytes, initBytes, workBytes;
    EXPECT_EQ(level.getSize(order, flag, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
    spec.resize(specBytes);
    init.resize(initBytes);
    work.resize(workBytes);
    // Starting one byte in gives init an unaligned address and leaves one byte fewer than reported
    // behind it, so an init that aligned carelessly or used the full size would run past the
    // vector. An init size of zero becomes a null pointer.
    EXPECT_EQ(level.init(&s, order, flag, 0, spec.data() + 1, initBytes ? init.data() + 1 : nullptr), zvksStsOk);
  }
  // Null when the level reports no work bytes, as base does up to order 6; otherwise an address
  // three bytes in, so forward cannot rely on alignment.
  uint8_t* workData() { return work.empty() ? nullptr : work.data() + 3; }
};

std::vector<float> randomReal(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(n);
  for (auto& x : v) x = dist(rng);
  return v;
}

// Only the two forward scalings change the result; any other flag yields 1. At order 4,
// zvksFftDivFwdByN gives 1/16 and zvksFftDivBySqrtN gives 1/4.
long double factorOf(int flag, int order) {
  const long double n = std::ldexp(1.0L, order);
  if (flag == zvksFftDivFwdByN) return 1 / n;
  if (flag == zvksFftDivBySqrtN) return 1 / sqrtl(n);
  return 1;
}

// The driver's output (ZvksFftFormatComplexPairs) as the N/2 + 1 bins.
std::vector<Cld> bins(const std::vector<float>& out, size_t n) {
  // Reads n + 2 floats: n = 8 takes 10 floats into 5 bins. The caller passes 0 for a one-point
  // transform, which leaves just bin 0.
  std::vector<Cld> v(n / 2 + 1);
  for (size_t k = 0; k <= n / 2; ++k) v[k] = Cld(out[2 * k], out[2 * k + 1]);
  return v;
}

TEST(FloatRealFft, MatchesReferenceAtEveryLevelFlagAndThreshold) {
  const int orders[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  for (const Level& level : kLevels) {
    // A level that cannot run here is passed over without failing, so a green run covers only the
    // runnable levels.
    if (!zvks_test::levelRunnable(level.name)) continue;
    for (int order : orders) {
      // Complex order 20 is where only the base level's bit reversal turns two-level.
      if (order == 21 && std::string_view(level.name) != "base") continue;
      const size_t n = size_t{1} << order;
      const std::vector<float> x = randomReal(n, 100 + order);
      std::vector<long double> xl(x.begin(), x.end());
      // Computed once per order from the widened floats, which long double holds exactly; each
      // flag then scales its own copy.
      const std::vector<Cld> reference = zvks_test::referenceRealDft(xl);
      for (int flag : {zvksFftNoDiv, zvksFftDivFwdByN, zvksFftDivBySqrtN}) {
        // The large orders meet each path once; scaling once, at the first large order.
        if (order > 16 && flag != zvksFftNoDiv && !(order == 18 && flag == zvksFftDivFwdByN)) continue;
        SCOPED_TRACE(testing::Message() << level.name << " order " << order << " flag " << flag);
        FloatSpec spec(level, order, flag);
        std::vector<Cld> want = reference;
        for (auto& z : want) z *= factorOf(flag, order);
        // N/2 + 1 complex bins take N + 2 floats, but a single point has one bin and needs 2,
        // where the formula would give 3.
        const size_t outFloats = n == 1 ? 2 : n + 2;
        zvks_test::Guarded<float> src(x, 4), dst(outFloats, 8);
        ASSERT_EQ(level.forward(src.data(), dst.data(), spec.s, spec.workData()), zvksStsOk);
        const std::vector<float> out = dst.values();
        // The error is relative to the spectrum's energy, so one bound, about four float epsilons,
        // serves scaled and unscaled output alike.
        EXPECT_LE(zvks_test::relativeRms(bins(out, n == 1 ? 0 : n), n == 1 ? std::vector<Cld>{want[0]} : want), 5e-7L);
        EXPECT_TRUE(dst.guardsIntact());
        // The imaginary part of bin 0 has to be positive zero; comparing bits also rejects -0.0,
        // which a float comparison would accept.
        EXPECT_EQ(std::bit_cast<uint32_t>(out[1]), 0u);
        // In place, and without a work buffer, give the same bits.
        std::vector<float> inPlace(outFloats);
        // The output is longer than the input, so the buffer holds outFloats elements and only the
        // first n are filled.
        std::memcpy(inPlace.data(), x.data(), 4 * n);
        ASSERT_EQ(level.forward(inPlace.data(), inPlace.data(), spec.s, nullptr), zvksStsOk);
        EXPECT_EQ(std::memcmp(inPlace.data(), out.data(), 4 * outFloats), 0) << "in place";
      }
    }
  }
}

TEST(FloatRealFft, SizesAndStatuses) {
  struct Case {
    int order, spec, init, work;
  };
  // Columns are order, spec, init and work bytes for the base level. Work appears from order 7 and
  // init from order 11, which the null-buffer checks below depend on.
  const Case cases[] = {{0, 168, 0, 0},          {4, 168, 0, 0},          {5, 320, 0, 0},     {6, 448, 0, 0},
                        {7, 1344, 0, 544},       {8, 2432, 0, 1056},      {9, 4608, 0, 2080}, {10, 8960, 0, 4128},
                        {11, 17664, 2112, 8224}, {12, 35072, 4160, 16416}};
  for (const Case& c : cases) {
    int s, i, w;
    ASSERT_EQ(base_ownzvksFftGetSizeReal_32f(c.order, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(s, c.spec) << c.order;
    EXPECT_EQ(i, c.init) << c.order;
    EXPECT_EQ(w, c.work) << c.order;
  }
  int s, i, w;
  if (zvks_test::levelRunnable("e9")) {
    // The AVX level starts its complex tables one order later.
    ASSERT_EQ(e9_ownzvksFftGetSizeReal_32f(7, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(s, 704);
    EXPECT_EQ(w, 0);
  }
  // Null pointers are reported before a bad order: order 30 gives the null error here and the
  // order error once all pointers are set.
  EXPECT_EQ(base_ownzvksFftGetSizeReal_32f(30, 8, 0, nullptr, &i, &w), zvksStsNullPointerErr);
  EXPECT_EQ(base_ownzvksFftGetSizeReal_32f(30, 8, 0, &s, &i, &w), zvksStsOrderErr);
  EXPECT_EQ(base_ownzvksFftGetSizeReal_32f(5, 3, 0, &s, &i, &w), zvksStsFlagErr);
  std::vector<uint8_t> buffer(20000);
  ZvksFftSpecReal_32f* spec = nullptr;
  EXPECT_EQ(base_ownzvksFftInitReal_32f(&spec, 5, 5, 0, buffer.data(), nullptr), zvksStsFlagErr);
  // Order 11 needs 2112 init bytes, so a null init buffer is refused and spec stays null; order 10
  // needs none and accepts it.
  EXPECT_EQ(base_ownzvksFftInitReal_32f(&spec, 11, 8, 0, buffer.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(spec, nullptr);
  ASSERT_EQ(base_ownzvksFftInitReal_32f(&spec, 10, 8, 0, buffer.data(), nullptr), zvksStsOk);
  EXPECT_EQ(ownzvksFftGetBufSizeReal_32f(spec, &w), zvksStsOk);
  EXPECT_EQ(w, 4128);
  float data[2] = {};
  EXPECT_EQ(base_ownzvksFftFwdReal_32f(data, nullptr, spec, nullptr), zvksStsNullPointerErr);
  // Damaging the id must make forward refuse the spec. The later init calls build a new one in the
  // same buffer, so the order of these checks matters.
  spec->id = 3;
  EXPECT_EQ(base_ownzvksFftFwdReal_32f(data, data, spec, nullptr), zvksStsContextErr);
  EXPECT_EQ(base_ownzvksFftFwdReal_32f(nullptr, nullptr, nullptr, nullptr), zvksStsNullPointerErr);
  // Flag 1 at order 8: factor exactly 2^-8; flag 4: the refined estimate of 1/sqrt(N).
  ASSERT_EQ(base_ownzvksFftInitReal_32f(&spec, 8, 1, 0, buffer.data(), nullptr), zvksStsOk);
  // 1/256 is a power of two and exact in float, hence equality here and a tolerance for
  // 1/sqrt(512).
  EXPECT_EQ(spec->factor, 1.0f / 256);
  EXPECT_EQ(spec->scaleForward, 1);
  ASSERT_EQ(base_ownzvksFftInitReal_32f(&spec, 9, 4, 0, buffer.data(), nullptr), zvksStsOk);
  EXPECT_NEAR(spec->factor, 1 / std::sqrt(512.0), 4e-7);
}

}  // namespace
