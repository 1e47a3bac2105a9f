// real_32s_test.cpp: the inner double real FFT and the public real FFT of 32-bit data.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "core/level.h"
#include "fft64/internal.h"
#include "fft64/real_32s.h"
#include "inner_spec.h"
#include "reference.h"
#include "support/guarded.h"
#include "support/level_scope.h"
#include "support/variants.h"
#include "zvks.h"

namespace {

constexpr int kFlags[] = {zvksFftDivFwdByN, zvksFftDivInvByN, zvksFftDivBySqrtN, zvksFftNoDiv};

// A public spec in buffers of the reported sizes.
struct Spec32s {
  std::vector<uint8_t> spec, init;
  ZvksFftSpecReal_32s* s = nullptr;
  int specBytes = 0, initBytes = 0, workBytes = 0;
  Spec32s(int order, int flag, size_t offset = 1) {
    EXPECT_EQ(zvksFftGetSizeReal_32s(order, flag, 0, &specBytes, &initBytes, &workBytes), zvksStsOk);
    spec.resize(specBytes + offset);
    init.resize(initBytes + offset);
    EXPECT_EQ(zvksFftInitReal_32s(&s, order, flag, 0, spec.data() + offset, initBytes ? init.data() + offset : nullptr),
              zvksStsOk);
  }
};

using Transform = ZvksStatus (*)(const int32_t*, int32_t*, const ZvksFftSpecReal_32s*, int, uint8_t*);

std::vector<int32_t> run(Transform t, const Spec32s& spec, const std::vector<int32_t>& x, int scale, size_t workOffset,
                         bool inPlace = false, bool ownWork = true) {
  const size_t n = x.size();
  zvks_test::Guarded<int32_t> src(n, 4), dst(n, 12);
  for (size_t i = 0; i < n; ++i) std::memcpy(src.data() + i, &x[i], sizeof(int32_t));
  std::vector<uint8_t> work(spec.workBytes + workOffset);
  int32_t* out = inPlace ? src.data() : dst.data();
  EXPECT_EQ(t(src.data(), out, spec.s, scale, ownWork ? work.data() + workOffset : nullptr), zvksStsOk);
  EXPECT_TRUE(src.guardsIntact());
  EXPECT_TRUE(dst.guardsIntact());
  return inPlace ? src.values() : dst.values();
}

TEST(RealFft32s, SizesOfThePublicAndInnerSpecs) {
  int s, i, w;
  ASSERT_EQ(zvksFftGetSizeReal_32s(12, zvksFftDivInvByN, 7, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(s, 67904);
  EXPECT_EQ(i, 8288);
  EXPECT_EQ(w, 65616);
  struct Case {
    int order, spec, init, work;
  };
  for (const Case& c :
       {Case{6, 704, 0, 0}, Case{7, 2368, 0, 1056}, Case{11, 34048, 4160, 16416}, Case{12, 67840, 8256, 32800}}) {
    ASSERT_EQ(base_ownzvksFftGetSizeReal_64f(c.order, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(s, c.spec) << c.order;
    EXPECT_EQ(i, c.init) << c.order;
    EXPECT_EQ(w, c.work) << c.order;
  }
  for (int order = 0; order <= 5; ++order) {
    ASSERT_EQ(zvksFftGetSizeReal_32s(order, zvksFftDivBySqrtN, 0, &s, &i, &w), zvksStsOk);
    EXPECT_EQ(s, 232);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(w, 8 * (1 << order) + 48);
  }
  ASSERT_EQ(zvksFftGetSizeReal_32s(6, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(s, 768);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(w, 560);
  ASSERT_EQ(zvksFftGetSizeReal_32s(7, zvksFftNoDiv, 0, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(s, 2368 + 64);
  EXPECT_EQ(i, 0);
  EXPECT_EQ(w, 1056 + 8 * 128 + 16 + 32);
}

TEST(RealFft32s, SpecFieldsAndPlacement) {
  // A spec buffer 8 bytes past a 32-byte boundary: the spec at +24, the inner spec at +56.
  Spec32s probe(12, zvksFftDivInvByN);
  std::vector<uint8_t> buffer(probe.specBytes + 64);
  uint8_t* at = buffer.data() + (32 - reinterpret_cast<uintptr_t>(buffer.data()) % 32) % 32 + 8;
  std::vector<uint8_t> init(probe.initBytes);
  ZvksFftSpecReal_32s* spec = nullptr;
  ASSERT_EQ(zvksFftInitReal_32s(&spec, 12, zvksFftDivInvByN, 5, at, init.data()), zvksStsOk);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(spec), at + 24);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(spec->pInnerSpec), at + 56);
  EXPECT_EQ(spec->hint, 5);
  EXPECT_EQ(spec->workBytes, 32800 + 8 * 4096 + 16);
  const ZvksFftSpecReal_64f* inner = spec->pInnerSpec;
  EXPECT_EQ(inner->scaleInverse, 1);
  EXPECT_EQ(inner->scaleForward, 0);
  EXPECT_EQ(inner->factor, 1.0 / 4096);
  EXPECT_EQ(inner->workBytes, 32768);
  EXPECT_EQ(inner->hint, 0);
  int work = 0;
  EXPECT_EQ(ownzvksFftGetBufSizeReal_64f(inner, &work), zvksStsOk);
  EXPECT_EQ(work, 32800);
  // 1/sqrt(N) at an odd order: the rounded root and the rounded quotient.
  Spec32s odd(13, zvksFftDivBySqrtN);
  EXPECT_EQ(std::bit_cast<uint64_t>(odd.s->pInnerSpec->factor), 0x3F86A09E667F3BCCu);
  Spec32s none(9, zvksFftNoDiv);
  EXPECT_EQ(none.s->pInnerSpec->factor, 0.0);
  EXPECT_EQ(none.s->pInnerSpec->scaleForward + none.s->pInnerSpec->scaleInverse, 0);
}

TEST(RealFft32s, ErrorsInTheirOrder) {
  int s = -1, i = -1, w = -1;
  EXPECT_EQ(zvksFftGetSizeReal_32s(31, 2, 0, nullptr, nullptr, nullptr), zvksStsOrderErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(-1, 2, 0, &s, &i, &w), zvksStsOrderErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(12, 3, 0, &s, nullptr, &w), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(29, 3, 0, &s, &i, &w), zvksStsFlagErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(29, 2, 0, &s, &i, &w), zvksStsOrderErr);
  // The work block of order 28 does not fit a 32-bit count.
  EXPECT_EQ(zvksFftGetSizeReal_32s(28, 2, 0, &s, &i, &w), zvksStsOrderErr);
  EXPECT_EQ(s, -1);
  std::vector<uint8_t> spec(80000), init(9000);
  ZvksFftSpecReal_32s* kept = reinterpret_cast<ZvksFftSpecReal_32s*>(&s);
  ZvksFftSpecReal_32s* out = kept;
  EXPECT_EQ(zvksFftInitReal_32s(nullptr, 12, 2, 0, spec.data(), init.data()), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftInitReal_32s(&out, 29, 3, 0, spec.data(), init.data()), zvksStsOrderErr);
  EXPECT_EQ(zvksFftInitReal_32s(&out, 28, 2, 0, spec.data(), init.data()), zvksStsOrderErr);
  EXPECT_EQ(zvksFftInitReal_32s(&out, 12, 2, 0, nullptr, init.data()), zvksStsNullPointerErr);
  // A failed init leaves the out-location and no valid spec: a transform on the buffer is refused.
  auto* aligned =
      reinterpret_cast<ZvksFftSpecReal_32s*>(spec.data() + (32 - reinterpret_cast<uintptr_t>(spec.data()) % 32) % 32);
  std::vector<int32_t> x(4096, 1), y(4096, 0);
  for (const auto& bad : {std::pair{3, true}, std::pair{2, false}}) {
    ASSERT_EQ(zvksFftInitReal_32s(&out, 12, 2, 0, spec.data(), init.data()), zvksStsOk);
    out = kept;
    EXPECT_EQ(zvksFftInitReal_32s(&out, 12, bad.first, 0, spec.data(), bad.second ? init.data() : nullptr),
              bad.second ? zvksStsFlagErr : zvksStsNullPointerErr);
    EXPECT_EQ(out, kept);
    EXPECT_EQ(aligned->specId, 0u);
    EXPECT_EQ(zvksFftFwdReal_32s_Sfs(x.data(), y.data(), aligned, 0, nullptr), zvksStsContextErr);
  }
  Spec32s good(8, 2);
  EXPECT_EQ(zvksFftFwdReal_32s_Sfs(nullptr, nullptr, nullptr, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftInvReal_32s_Sfs(nullptr, y.data(), good.s, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftInvReal_32s_Sfs(x.data(), nullptr, good.s, 0, nullptr), zvksStsNullPointerErr);
  // The inner spec's own checks.
  EXPECT_EQ(ownzvksFftGetBufSizeReal_64f(nullptr, &w), zvksStsNullPointerErr);
  EXPECT_EQ(ownzvksFftGetBufSizeReal_64f(reinterpret_cast<const ZvksFftSpecReal_64f*>(aligned), &w), zvksStsContextErr);
}

// The inner double transforms against the long double transform: every order, direction and flag, on both
// sides of the thresholds of the large path (the plan of order 16, the table permutation up to 19, the tiled one
// from 20).
TEST(RealFft64f, AccurateInBothDirectionsForEveryFlag) {
  std::mt19937 rng(7);
  for (int order : {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20}) {
    const fft64_test::RealSignal signal(size_t{1} << order, rng);
    for (int flag : kFlags) {
      if (order >= 19 && flag != zvksFftDivBySqrtN) continue;  // the largest orders: one flag that scales both ways
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      fft64_test::expectAccurateBothWays(FFT64_TEST_REAL_LEVEL(base_), order, flag, signal);
    }
  }
}

// The large path at a destination 8 bytes off a 16-byte boundary and in two threads gives the same bits.
TEST(RealFft64f, LargePathIndependentOfPlacementAndThreads) {
  for (int order : {16, 20}) {
    SCOPED_TRACE(order);
    fft64_test::expectIndependentOfPlacementAndThreads(FFT64_TEST_REAL_LEVEL(base_), order, zvksFftDivInvByN);
  }
}

// The u8 and y8 levels' own roads: the mid-order kernels to order 12, the decimation by 8 from 13 to 17, the
// large plan with its smaller tiles from 18.
TEST(RealFft64f, SharedLevelsAccurateOnEveryRoad) {
  const fft64_test::RealLevel64f levels[] = {FFT64_TEST_REAL_LEVEL(u8_), FFT64_TEST_REAL_LEVEL(y8_)};
  std::mt19937 rng(11);
  for (int order : {12, 13, 14, 17, 18, 19, 20}) {
    const fft64_test::RealSignal signal(size_t{1} << order, rng);
    for (int l = 0; l < 2; ++l) {
      SCOPED_TRACE(testing::Message() << "order " << order << " level " << l);
      fft64_test::expectAccurateBothWays(levels[l], order, zvksFftDivInvByN, signal);
    }
  }
}

// The decimation-by-8 path of the u8 and y8 levels with a team of two gives the serial bits in both directions.
TEST(RealFft64f, Sub8PathWithATeamOfTwoGivesTheSerialBits) {
  constexpr int kOrder = 14;
  const size_t n = size_t{1} << kOrder;
  const std::vector<double> x = fft64_test::uniformSignal(n, kOrder);
  for (const auto& level : {FFT64_TEST_REAL_LEVEL(u8_), FFT64_TEST_REAL_LEVEL(y8_)}) {
    fft64_test::InnerSpec spec(level, kOrder, zvksFftDivBySqrtN);
    ASSERT_NE(spec.s, nullptr);
    for (const auto run : {level.fwd, level.inv}) {
      std::vector<double> serial(n), team(n);
      ASSERT_EQ(run(x.data(), serial.data(), spec.s, nullptr), zvksStsOk);
      const int32_t savedThreads = zvksNumThreads, savedTeam = spec.s->threads;
      zvksNumThreads = 2;
      spec.s->threads = 2;
      ASSERT_EQ(run(x.data(), team.data(), spec.s, nullptr), zvksStsOk);
      zvksNumThreads = savedThreads;
      spec.s->threads = savedTeam;
      EXPECT_EQ(serial, team);
    }
  }
}

// The AVX level's roads: the real kernels to order 4, the complex kernels of 16, 32 and 64 points with the split
// step from 5 to 7, the mid-order kernels from 8 (chunked from 12) to 18, the large path from 19. Every flag
// below order 16, one that scales both ways above.
TEST(RealFft64f, AvxLevelAccurateOnEveryRoad) {
  if (!zvks_test::levelRunnable("e9")) GTEST_SKIP() << "no AVX";
  std::mt19937 rng(13);
  for (int order : {3, 4, 5, 6, 7, 8, 12, 16, 18, 19}) {
    const fft64_test::RealSignal signal(size_t{1} << order, rng);
    for (int flag : kFlags) {
      if (order >= 16 && flag != zvksFftDivBySqrtN) continue;
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      fft64_test::expectAccurateBothWays(FFT64_TEST_REAL_LEVEL(e9_), order, flag, signal);
    }
  }
}

TEST(RealFft32s, IntegerResultsWithinOneOfTheExactTransform) {
  std::mt19937 rng(12);
  std::uniform_int_distribution<int32_t> dist(-(1 << 28), 1 << 28);
  for (int order : {0, 1, 3, 5, 6, 7, 12, 15}) {
    const size_t n = size_t{1} << order;
    std::vector<int32_t> x(n);
    for (int32_t& v : x) v = dist(rng);
    const std::vector<long double> xl(x.begin(), x.end());
    for (int flag : kFlags) {
      Spec32s spec(order, flag);
      const fft64_test::FlagScales scales = fft64_test::flagScales(flag, n);
      for (const bool forward : {true, false}) {
        const int scale = forward ? order + 4 : order;
        const std::vector<long double> exact = forward ? fft64_test::realForward(xl) : fft64_test::realInverse(xl);
        const std::vector<int32_t> y =
            run(forward ? zvksFftFwdReal_32s_Sfs : zvksFftInvReal_32s_Sfs, spec, x, scale, 8);
        const long double factor = (forward ? scales.forward : scales.inverse) * ldexpl(1.0L, -scale);
        int worst = 0;
        for (size_t k = 0; k < n; ++k) {
          const long double want = exact[k] * factor;
          const long double off = fabsl(static_cast<long double>(y[k]) - want);
          if (off > 1.0L) ++worst;
        }
        EXPECT_EQ(worst, 0) << order << " " << flag << " " << forward;
      }
    }
  }
}

TEST(RealFft32s, PlacementWorkAndThreadsDoNotChangeBits) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int32_t> dist(-(1 << 30), 1 << 30);
  std::vector<int32_t> x(4096);
  for (int32_t& v : x) v = dist(rng);
  Spec32s spec(12, zvksFftDivInvByN);
  for (Transform t : {zvksFftFwdReal_32s_Sfs, zvksFftInvReal_32s_Sfs}) {
    const std::vector<int32_t> y = run(t, spec, x, 12, 0);
    EXPECT_EQ(run(t, spec, x, 12, 8), y);
    EXPECT_EQ(run(t, spec, x, 12, 3, true), y);
    EXPECT_EQ(run(t, spec, x, 12, 0, false, false), y);
    std::vector<int32_t> a, b;
    std::thread one([&] { a = run(t, spec, x, 12, 8); }), two([&] { b = run(t, spec, x, 12, 0, true, false); });
    one.join();
    two.join();
    EXPECT_EQ(a, y);
    EXPECT_EQ(b, y);
  }
  // Work buffers of exactly the reported size at every offset from the allocator's alignment, ending where the
  // heap block ends.
  const std::vector<int32_t> y = run(zvksFftFwdReal_32s_Sfs, spec, x, 12, 0);
  for (size_t offset : {0, 8, 31}) {
    std::vector<int32_t> out(4096);
    auto block = std::make_unique<uint8_t[]>(spec.workBytes + offset);
    EXPECT_EQ(zvksFftFwdReal_32s_Sfs(x.data(), out.data(), spec.s, 12, block.get() + offset), zvksStsOk);
    EXPECT_EQ(out, y) << offset;
  }
}

// Every dispatch slot of this processor gives the base results within one, for each road of its level.
TEST(RealFft32s, EverySlotServesTheEncodersSpecAndTheOtherRoads) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<int32_t> dist(-(1 << 28), 1 << 28);
  for (int order : {5, 6, 12, 14, 18}) {
    std::vector<int32_t> x(size_t{1} << order);
    for (int32_t& v : x) v = dist(rng);
    Spec32s base(order, zvksFftDivInvByN);
    const std::vector<int32_t> want = run(zvksFftFwdReal_32s_Sfs, base, x, order, 8);
    const std::vector<int32_t> back = run(zvksFftInvReal_32s_Sfs, base, x, 0, 8);
    const struct {
      int slot;
      const char* level;
    } slots[] = {{2, "u8"}, {3, "n8"}, {4, "y8"}, {5, "e9"}};
    for (const auto& s : slots) {
      if (!zvks_test::levelRunnable(s.level)) continue;
      zvks_test::LevelScope scope(s.slot);
      Spec32s spec(order, zvksFftDivInvByN);
      const std::vector<int32_t> y = run(zvksFftFwdReal_32s_Sfs, spec, x, order, 8);
      const std::vector<int32_t> z = run(zvksFftInvReal_32s_Sfs, spec, x, 0, 8);
      for (size_t k = 0; k < x.size(); ++k) {
        EXPECT_LE(std::abs(static_cast<int64_t>(y[k]) - want[k]), 1) << order << " slot " << s.slot;
        EXPECT_LE(std::abs(static_cast<int64_t>(z[k]) - back[k]), 1) << order << " slot " << s.slot;
      }
    }
  }
}

// Slot 5 on its own roads: exact-size buffers, results within one of the exact transform, placement, work and
// threads without effect on the bits, pinned impulses, and the back conversion in the thread's rounding mode.
TEST(RealFft32s, AvxSlotOnEveryRoad) {
  if (!zvks_test::levelRunnable("e9")) GTEST_SKIP() << "no AVX";
  zvks_test::LevelScope scope(5);
  int s, i, w;
  ASSERT_EQ(zvksFftGetSizeReal_32s(12, zvksFftDivInvByN, 7, &s, &i, &w), zvksStsOk);
  EXPECT_EQ(s, 67904);
  EXPECT_EQ(i, 8288);
  EXPECT_EQ(w, 65616);
  // Errors in their order, as on the other slots.
  EXPECT_EQ(zvksFftGetSizeReal_32s(31, 3, 0, nullptr, nullptr, nullptr), zvksStsOrderErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(12, 3, 0, &s, nullptr, &w), zvksStsNullPointerErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(20, 3, 0, &s, &i, &w), zvksStsFlagErr);
  EXPECT_EQ(zvksFftGetSizeReal_32s(28, 2, 0, &s, &i, &w), zvksStsOrderErr);
  std::vector<uint8_t> specBuffer(80000), initBuffer(9000);
  ZvksFftSpecReal_32s* failed = nullptr;
  EXPECT_EQ(zvksFftInitReal_32s(&failed, 12, 3, 0, specBuffer.data(), initBuffer.data()), zvksStsFlagErr);
  EXPECT_EQ(zvksFftInitReal_32s(&failed, 12, 2, 0, specBuffer.data(), nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(failed, nullptr);
  std::vector<int32_t> in(4096, 1), out(4096, 7);
  const auto* unbuilt = reinterpret_cast<const ZvksFftSpecReal_32s*>(
      specBuffer.data() + (32 - reinterpret_cast<uintptr_t>(specBuffer.data()) % 32) % 32);
  EXPECT_EQ(zvksFftFwdReal_32s_Sfs(in.data(), out.data(), unbuilt, 0, nullptr), zvksStsContextErr);
  EXPECT_EQ(zvksFftInvReal_32s_Sfs(nullptr, out.data(), nullptr, 0, nullptr), zvksStsNullPointerErr);
  EXPECT_EQ(out, std::vector<int32_t>(4096, 7));
  std::mt19937 rng(55);
  std::uniform_int_distribution<int32_t> dist(-(1 << 28), 1 << 28);
  for (int order : {0, 3, 4, 5, 6, 7, 8, 11, 12, 18, 19}) {
    const size_t n = size_t{1} << order;
    std::vector<int32_t> x(n);
    for (int32_t& v : x) v = dist(rng);
    const std::vector<long double> xl(x.begin(), x.end());
    const std::vector<long double> spectrum = fft64_test::realForward(xl), samples = fft64_test::realInverse(xl);
    for (int flag : kFlags) {
      if (order >= 18 && flag != zvksFftDivInvByN) continue;
      SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
      Spec32s spec(order, flag);
      const fft64_test::FlagScales scales = fft64_test::flagScales(flag, n);
      for (const bool forward : {true, false}) {
        const int scale = forward ? order + 4 : order;
        const Transform t = forward ? zvksFftFwdReal_32s_Sfs : zvksFftInvReal_32s_Sfs;
        const std::vector<int32_t> y = run(t, spec, x, scale, 8);
        const long double factor = (forward ? scales.forward : scales.inverse) * ldexpl(1.0L, -scale);
        int off = 0;
        for (size_t k = 0; k < n; ++k)
          off += fabsl(static_cast<long double>(y[k]) - (forward ? spectrum : samples)[k] * factor) > 1.0L;
        EXPECT_EQ(off, 0) << forward;
        if (flag != zvksFftDivInvByN || (order != 7 && order != 19)) continue;
        EXPECT_EQ(run(t, spec, x, scale, 0, true), y);
        EXPECT_EQ(run(t, spec, x, scale, 31, false, false), y);
        std::vector<int32_t> a, b;
        std::thread one([&] { a = run(t, spec, x, scale, 3); }), two([&] { b = run(t, spec, x, scale, 0, true); });
        one.join();
        two.join();
        EXPECT_EQ(a, y);
        EXPECT_EQ(b, y);
      }
    }
  }
  for (int order : {4, 5, 7, 8, 12}) {
    const size_t n = size_t{1} << order;
    std::vector<int32_t> x(n, 0), want(n, 0);
    x[0] = 123456789;
    want[0] = want[n - 1] = 123456789;
    for (size_t k = 1; k < n / 2; ++k) want[2 * k - 1] = 123456789;
    Spec32s spec(order, zvksFftNoDiv);
    EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, spec, x, 0, 0), want) << order;
    EXPECT_EQ(run(zvksFftInvReal_32s_Sfs, spec, std::vector<int32_t>(n, 0), -130, 0), std::vector<int32_t>(n, 0));
  }
  // Kept as it stands: slot 5 rounds in the thread's mode, the other slots to nearest whatever the mode.
  Spec32s single(0, zvksFftNoDiv);
  EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, single, {3}, 1, 0), std::vector<int32_t>{2});
  const unsigned saved = _mm_getcsr();
  _mm_setcsr((saved & ~0x6000u) | 0x6000u);
  const std::vector<int32_t> truncated = run(zvksFftFwdReal_32s_Sfs, single, {3}, 1, 0);
  _mm_setcsr(saved);
  EXPECT_EQ(truncated, std::vector<int32_t>{1});
}

TEST(RealFft32s, PinnedImpulsesSaturationAndScale) {
  for (int order : {2, 5, 6, 7, 12}) {
    const size_t n = size_t{1} << order;
    std::vector<int32_t> x(n, 0);
    x[0] = 123456789;
    for (int flag : {zvksFftDivInvByN, zvksFftNoDiv}) {
      Spec32s spec(order, flag);
      const std::vector<int32_t> y = run(zvksFftFwdReal_32s_Sfs, spec, x, 0, 0);
      std::vector<int32_t> want(n, 0);
      want[0] = want[n - 1] = 123456789;
      for (size_t k = 1; k < n / 2; ++k) want[2 * k - 1] = 123456789;
      EXPECT_EQ(y, want) << order;
    }
  }
  // One point: the value times 2^-scale, ties to even; saturation at a negative scale. Two points: (a + b, a - b).
  Spec32s single(0, zvksFftNoDiv);
  EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, single, {3}, 1, 0), std::vector<int32_t>{2});
  EXPECT_EQ(run(zvksFftInvReal_32s_Sfs, single, {5}, 1, 0), std::vector<int32_t>{2});
  EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, single, {-3}, 1, 0), std::vector<int32_t>{-2});
  EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, single, {1 << 30}, -1, 0), std::vector<int32_t>{2147483647});
  EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, single, {-(1 << 30)}, -1, 0), std::vector<int32_t>{-2147483647 - 1});
  Spec32s pair(1, zvksFftNoDiv);
  EXPECT_EQ(run(zvksFftFwdReal_32s_Sfs, pair, {7, 3}, 0, 0), (std::vector<int32_t>{10, 4}));
  EXPECT_EQ(run(zvksFftInvReal_32s_Sfs, pair, {7, 3}, 0, 0), (std::vector<int32_t>{10, 4}));
  Spec32s spec(12, zvksFftDivInvByN);
  std::vector<int32_t> x(4096, 2147483647);
  std::vector<int32_t> y = run(zvksFftFwdReal_32s_Sfs, spec, x, 0, 0);
  EXPECT_EQ(y[0], 2147483647);
  for (size_t k = 1; k < 4096; ++k) EXPECT_EQ(y[k], 0) << k;
  y = run(zvksFftFwdReal_32s_Sfs, spec, x, 12, 0);
  EXPECT_EQ(y[0], 2147483647);
  // At scale factors of -128 and below a zero result stays 0 and the others saturate by their sign.
  for (const int32_t a : {1, -1}) {
    std::vector<int32_t> pulse(4096, 0);
    pulse[0] = a;
    y = run(zvksFftFwdReal_32s_Sfs, spec, pulse, -130, 0);
    const int32_t full = a > 0 ? 2147483647 : -2147483647 - 1;
    for (size_t k = 0; k < 4096; ++k) EXPECT_EQ(y[k], (k == 0 || k % 2 == 1) ? full : 0) << k;
  }
}

}  // namespace
