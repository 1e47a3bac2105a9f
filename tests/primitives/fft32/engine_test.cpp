// engine_test.cpp: the complex kernels and table builders against a long double transform.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

#include "fft32/internal.h"
#include "reference.h"
#include "support/aligned.h"
#include "support/guarded.h"
#include "support/variants.h"

namespace {

using zvks_test::Cld;

using zvks_test::Aligned;

// The tables that a spec of complex order c carries, built by one level's builders.
struct ComplexTables {
  // This is sized for a quarter wave of order 20 whatever c is: 2^20 / 4 + 1 values, padded to a
  // multiple of eight floats, make 262152.
  Aligned<float> sine{(1u << 20) / 4 + 8};
  Aligned<float> twiddles;
  Aligned<int32_t> bitRev;
  // Only the twiddle builder varies with the level. The sine values come from the static table or
  // the base builder, and the bit reversal table from one shared builder.
  ComplexTables(int c, uint8_t* (*initTwiddles)(int, const float*, int, uint8_t*))
      : twiddles(2 * (size_t{1} << c) + 8), bitRev((size_t{1} << c) / 4 + 8) {
    // Orders to 10 read the static 1024-point table, larger ones a table computed for c itself.
    // The twiddle builder is told which through sineOrder, because the same angle sits at a
    // different index in each.
    const float* table = zvksFftSinTable1024_32f;
    int sineOrder = 10;
    if (c > 10) {
      base_ownzvksFftInitSinTable_32f(c, sine.data());
      table = sine.data();
      sineOrder = c;
    }
    // The sine table has to be complete by now, since the twiddles are built from it.
    initTwiddles(c, table, sineOrder, reinterpret_cast<uint8_t*>(twiddles.data()));
    ownzvksFftInitBitRevTable(c, bitRev.data());
  }
};

// The result is n interleaved (re, im) pairs, the same for the same seed, so a failure can be
// repeated.
std::vector<float> randomComplex(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  std::vector<float> v(2 * n);
  for (auto& x : v) x = dist(rng);
  return v;
}

// Copying the bytes out puts no alignment demand on p.
std::vector<Cld> asComplex(const float* p, size_t n) {
  std::vector<Cld> v(n);
  for (size_t i = 0; i < n; ++i) {
    float re, im;
    std::memcpy(&re, p + 2 * i, 4);
    std::memcpy(&im, p + 2 * i + 1, 4);
    v[i] = Cld(re, im);
  }
  return v;
}

using Kernel = void(const Zvks32fc*, Zvks32fc*, uint64_t, const float*, const int32_t*, float*);
using Builder = uint8_t*(int, const float*, int, uint8_t*);

struct Member {
  const char* level;
  Kernel* forward;
  Kernel* inverse;
  Builder* twiddles;
};

// The u8 and y8 rows share the builder without a level prefix; the other three name their own.
const Member kMembers[] = {
    {"base", base_ownzvks_cFftFwd_32fc, base_ownzvks_cFftInv_32fc, base_ownzvksFftInitTwiddles_32fc},
    {"u8", u8_ownzvks_cFftFwd_32fc, u8_ownzvks_cFftInv_32fc, ownzvksFftInitTwiddles_32fc},
    {"n8", n8_ownzvks_cFftFwd_32fc, n8_ownzvks_cFftInv_32fc, n8_ownzvksFftInitTwiddles_32fc},
    {"y8", y8_ownzvks_cFftFwd_32fc, y8_ownzvks_cFftInv_32fc, ownzvksFftInitTwiddles_32fc},
    {"e9", e9_ownzvks_cFftFwd_32fc, e9_ownzvks_cFftInv_32fc, e9_ownzvksFftInitTwiddles_32fc},
};

// The aligned out-of-place result is held to the reference within a tolerance. It then becomes the
// bitwise yardstick for the other layouts, which must not change a single rounding.
TEST(MidOrderKernel, MatchesReferenceInEveryLayout) {
  for (const Member& m : kMembers) {
    if (!zvks_test::levelRunnable(m.level)) continue;
    for (int c = 3; c <= 15; ++c) {
      // The AVX kernels take 64 points and more (their eight-column groups need two of them).
      if (std::string_view(m.level) == "e9" && (c == 5 || c < 3)) continue;
      SCOPED_TRACE(testing::Message() << m.level << " order " << c);
      const size_t n = size_t{1} << c;
      ComplexTables tables(c, m.twiddles);
      // The seed depends on the order alone, so the levels are all tried on the same signal at a
      // given order.
      const std::vector<float> x = randomComplex(n, 7 + c);
      for (int sign : {-1, 1}) {
        Kernel* kernel = sign < 0 ? m.forward : m.inverse;
        const std::vector<Cld> want = zvks_test::referenceDft(asComplex(x.data(), n), sign);
        // Out of place into an aligned destination: no work buffer at all.
        Aligned<float> src(2 * n), dst(2 * n), work(2 * n);
        std::memcpy(src.data(), x.data(), 8 * n);
        kernel(reinterpret_cast<Zvks32fc*>(src.data()), reinterpret_cast<Zvks32fc*>(dst.data()), n,
               tables.twiddles.data(), tables.bitRev.data(), nullptr);
        // The bound of 5e-7 is a little over eight roundings of 2^-24, taken over the whole
        // spectrum and not per bin.
        EXPECT_LE(zvks_test::relativeRms(asComplex(dst.data(), n), want), 5e-7L);
        // A copy is needed because the in-place run below overwrites dst.
        const std::vector<uint8_t> expected(reinterpret_cast<uint8_t*>(dst.data()),
                                            reinterpret_cast<uint8_t*>(dst.data()) + 8 * n);
        // In place, and into misaligned destinations from misaligned sources, through the work buffer.
        std::memcpy(dst.data(), x.data(), 8 * n);
        kernel(reinterpret_cast<Zvks32fc*>(dst.data()), reinterpret_cast<Zvks32fc*>(dst.data()), n,
               tables.twiddles.data(), tables.bitRev.data(), work.data());
        EXPECT_EQ(std::memcmp(dst.data(), expected.data(), 8 * n), 0) << "in place";
        for (size_t offset : {4, 8, 12}) {
          zvks_test::Guarded<float> in(x, offset), out(2 * n, offset);
          kernel(reinterpret_cast<Zvks32fc*>(in.data()), reinterpret_cast<Zvks32fc*>(out.data()), n,
                 tables.twiddles.data(), tables.bitRev.data(), work.data());
          std::vector<float> got = out.values();
          EXPECT_EQ(std::memcmp(got.data(), expected.data(), 8 * n), 0) << "offset " << offset;
          // A store outside the 2n output floats would not show in the comparison of values, so
          // the guards are checked separately.
          EXPECT_TRUE(out.guardsIntact());
        }
      }
    }
  }
}

// An impulse at x[1] gives X[k] = W_8^k, so bin 1 is (sqrt(1/2), -sqrt(1/2)). The expected bits
// end in F4, the float just above the root, while the nearest float ends in F3; a kernel with the
// nearest constant fails here.
TEST(MidOrderKernel, EightPointImpulseShowsTheHighRootOfOneHalf) {
  float x[16] = {}, y[16];
  x[2] = 1.0f;  // x[1] = 1
  // Both tables are null, so at eight points the kernel must manage without reading them.
  base_ownzvks_cFftFwd_32fc(reinterpret_cast<Zvks32fc*>(x), reinterpret_cast<Zvks32fc*>(y), 8, nullptr, nullptr,
                            nullptr);
  EXPECT_EQ(std::bit_cast<uint32_t>(y[2]), 0x3F3504F4u);
  EXPECT_EQ(std::bit_cast<uint32_t>(y[3]), 0xBF3504F4u);
}

TEST(MidOrderKernel, ImpulseAndConstantAreExact) {
  for (int c = 3; c <= 11; ++c) {
    const size_t n = size_t{1} << c;
    ComplexTables tables(c, base_ownzvksFftInitTwiddles_32fc);
    std::vector<float> x(2 * n, 0.0f), y(2 * n);
    x[0] = 1.0f;
    // The vectors x and y promise no 32-byte alignment, hence the work buffer.
    Aligned<float> work(2 * n);
    base_ownzvks_cFftFwd_32fc(reinterpret_cast<Zvks32fc*>(x.data()), reinterpret_cast<Zvks32fc*>(y.data()), n,
                              tables.twiddles.data(), tables.bitRev.data(), work.data());
    for (size_t k = 0; k < n; ++k) {
      EXPECT_EQ(std::bit_cast<uint32_t>(y[2 * k]), 0x3F800000u);
      // Comparing bits demands +0.0; a float comparison would let -0.0 pass.
      EXPECT_EQ(std::bit_cast<uint32_t>(y[2 * k + 1]), 0u);
    }
    for (size_t k = 0; k < n; ++k) x[2 * k] = 1.0f, x[2 * k + 1] = 0.0f;
    base_ownzvks_cFftFwd_32fc(reinterpret_cast<Zvks32fc*>(x.data()), reinterpret_cast<Zvks32fc*>(y.data()), n,
                              tables.twiddles.data(), tables.bitRev.data(), work.data());
    EXPECT_EQ(y[0], static_cast<float>(n));
    // The index runs over floats, not bins: k = 1 is the imaginary part of bin 0, and the rest are
    // both parts of the bins above it.
    for (size_t k = 1; k < 2 * n; ++k) EXPECT_EQ(std::bit_cast<uint32_t>(y[k]), 0u) << c << " " << k;
  }
}

TEST(TableBuilders, LayoutsFollowTheirRules) {
  int32_t table[9];
  // Order 1 has 2 / 4 = 0 entries, so the returned end is the start of the table.
  EXPECT_EQ(ownzvksFftInitBitRevTable(1, table), reinterpret_cast<uint8_t*>(table));
  ownzvksFftInitBitRevTable(5, table);
  // Entry k is half the 5-bit reversal of k: 3 is 00011, reversed 11000 = 24, halved 12. A closing
  // zero follows the eight entries.
  const int32_t want5[9] = {0, 8, 4, 12, 2, 10, 6, 14, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(table[k], want5[k]);
  // Complex order 4: W_16^(r j), r = 1..3, four real then four imaginary parts per r.
  Aligned<float> tw(64);
  uint8_t* start = reinterpret_cast<uint8_t*>(tw.data());
  // The three rows checked below fill 3 * 8 floats, 96 bytes, yet the returned end lies 128 bytes
  // on. Whatever follows the table must be placed by that pointer.
  EXPECT_EQ(base_ownzvksFftInitTwiddles_32fc(4, zvksFftSinTable1024_32f, 10, start), start + 128);
  // Order 3 has no table, and this call must leave the buffer alone, because the order 4 values in
  // it are checked next.
  EXPECT_EQ(base_ownzvksFftInitTwiddles_32fc(3, zvksFftSinTable1024_32f, 10, start), start);
  for (int r = 1; r <= 3; ++r)
    for (int j = 0; j < 4; ++j) {
      const double angle = 6.283185307179586 * r * j / 16;
      // For r = 2, j = 3 the angle is 2 pi * 6 / 16, with the real part at index 11 and the
      // imaginary part at 15.
      EXPECT_NEAR(tw.data()[(r - 1) * 8 + j], std::cos(angle), 1e-7);
      EXPECT_NEAR(tw.data()[(r - 1) * 8 + 4 + j], -std::sin(angle), 1e-7);
    }
  // Negating sin(0) gives -0.0, which the tolerance above accepts; only the bits tell the two
  // zeros apart.
  EXPECT_EQ(std::bit_cast<uint32_t>(tw.data()[4]), 0u) << "Im W^0 is +0.0";
  // The static quarter wave and the computed sine tables follow one rule.
  for (int k = 0; k <= 256; ++k) {
    const double d = 6.283185307179586 / 1024;
    // Past the eighth turn the value comes from the cosine of the complement: k = 200 uses cos(56
    // d), and k = 256 gives cos(0), exactly 1.
    const float want = static_cast<float>(k <= 128 ? std::sin(k * d) : std::cos((256 - k) * d));
    EXPECT_EQ(zvksFftSinTable1024_32f[k], want) << k;
  }
  Aligned<float> sine(4100);
  // Order 11 holds 2048 / 4 + 1 = 513 floats, 2052 bytes, and the end is rounded up to a multiple
  // of 32, giving 2080. The one float of order 0 likewise takes 32.
  EXPECT_EQ(base_ownzvksFftInitSinTable_32f(11, sine.data()), reinterpret_cast<uint8_t*>(sine.data()) + 2080);
  EXPECT_EQ(base_ownzvksFftInitSinTable_32f(0, sine.data()), reinterpret_cast<uint8_t*>(sine.data()) + 32);
  // The single entry of order 0 is the peak of the quarter wave, 1, not its start, 0.
  EXPECT_EQ(sine.data()[0], 1.0f);
}

}  // namespace
