// Tests of the 16-bit, 64-bit and complex 16-bit integer roots against exact integer roots.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "primitives/sqrt/exact_root.h"
#include "sqrt/element_types.h"
#include "support/guarded.h"
#include "support/random.h"
#include "support/variants.h"

namespace {

using zvks_test::Guarded;
using zvks_test::isqrt;

// sqrt(x) * 2^-scale rounded to nearest, ties to even, unsaturated; x * 4^-scale below 2^120.
uint64_t exactScaledRoot(uint64_t x, int scale) {
  using U = unsigned __int128;
  // The shifted value is exact, so only the root needs rounding. The midpoint above t squares to t
  // * t + t + 1/4, which an integer never equals, so there is no tie and v - t * t > t decides: v
  // = 2 leaves 1 and gives 1, v = 3 leaves 2 and gives 2.
  if (scale <= 0) {
    const U v = static_cast<U>(x) << (-2 * scale);
    const U t = isqrt(v);
    return static_cast<uint64_t>(v - t * t > t ? t + 1 : t);
  }
  // The shift drops low bits, which leaves the floor of the root unchanged but could hide which
  // side of the midpoint x lies on. The comparison therefore uses the whole x: x / 4^scale against
  // (t + 1/2)^2, both multiplied by 4 * 4^scale. For x = 9 at scale 1, t = 1 and both sides are
  // 36, a tie that the odd t rounds up to 2. For x = 25, t = 2 and both sides are 100, so the even
  // t stays.
  const U t = isqrt(static_cast<U>(x) >> (2 * scale));
  const U lhs = 4 * static_cast<U>(x);
  const U rhs = (static_cast<U>(1) << (2 * scale)) * (2 * t + 1) * (2 * t + 1);
  return static_cast<uint64_t>(lhs > rhs || (lhs == rhs && (t & 1)) ? t + 1 : t);
}

// Values at or below zero give 0 before the cast to unsigned, which would turn a negative input
// into a huge one. The root is held at 32767 while still 64 bits wide, since narrowing first would
// wrap it.
int16_t signedExpected(int64_t x, int scale) {
  if (x <= 0) return 0;
  const uint64_t r = exactScaledRoot(static_cast<uint64_t>(x), scale);
  return static_cast<int16_t>(r > 32767 ? 32767 : r);
}

TEST(SignedRoot16, EveryInputAtEveryScaleFactor) {
  std::vector<int16_t> all(65536);
  for (int i = 0; i < 65536; ++i) all[static_cast<size_t>(i)] = static_cast<int16_t>(i - 32768);
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_16s_Sfs)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    for (int scale = -15; scale <= 8; ++scale) {
      std::vector<int16_t> out(all.size());
      // The input holds every negative 16-bit value, so the kernel has to report a negative in
      // each of these calls.
      EXPECT_NE(v.fn(all.data(), out.data(), static_cast<int>(all.size()), scale), 0);
      for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(out[i], signedExpected(all[i], scale)) << all[i] << " " << scale;
    }
  }
}

TEST(SignedRoot16, PartialBlocksAndTheNegativeReport) {
  const std::vector<int16_t> x = zvks_test::boundaryValues<int16_t>(40, 3);
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_16s_Sfs)) {
    if (!v.runnable) continue;
    for (const int len : {1, 7, 8, 9, 17, 40}) {
      for (const size_t offset : {0, 1, 2, 6, 14}) {
        for (const int scale : {-9, -3, 0, 1, 5}) {
          Guarded<int16_t> out(static_cast<size_t>(len), offset);
          const int result = v.fn(x.data(), out.data(), len, scale);
          // Collected over the first len elements only: a negative value further on in x must not
          // be reported.
          bool negative = false;
          for (int i = 0; i < len; ++i) {
            negative |= x[static_cast<size_t>(i)] < 0;
            ASSERT_EQ(out.at(static_cast<size_t>(i)), signedExpected(x[static_cast<size_t>(i)], scale));
          }
          EXPECT_EQ(result != 0, negative) << v.level << " " << len;
          EXPECT_TRUE(out.guardsIntact());
        }
      }
    }
  }
  // In place, and the edge values: 32767 at 0 gives 181; ties to even at 1.
  int16_t v[4] = {32767, 2, 9, 25};
  // The two calls take separate halves of v, so the second still finds 9 and 25 unchanged. 32767
  // is 181 * 181 + 6, well under the midpoint, and at scale 1 the roots 1.5 and 2.5 both go to 2.
  EXPECT_EQ(base_ownzvksSqrt_16s_Sfs(v, v, 2, 0), 0);
  EXPECT_EQ(v[0], 181);
  EXPECT_EQ(v[1], 1);
  base_ownzvksSqrt_16s_Sfs(v + 2, v + 2, 2, 1);
  EXPECT_EQ(v[2], 2);
  EXPECT_EQ(v[3], 2);
}

TEST(UnsignedRoot16, EveryInputAtEveryScaleFactorUnderBothNames) {
  std::vector<uint16_t> all(65536);
  for (int i = 0; i < 65536; ++i) all[static_cast<size_t>(i)] = static_cast<uint16_t>(i);
  auto check = [&](auto fn, const char* name) {
    for (const int scale : {-100, -17, -16, -15, -9, -8, -7, -4, -3, -1, 0, 1, 2, 8, 9, 40}) {
      std::vector<uint16_t> out(all.size());
      fn(all.data(), out.data(), static_cast<int>(all.size()), scale);
      for (size_t i = 0; i < all.size(); ++i) {
        // At -100 the reference would shift by 200 bits, more than its 128-bit type holds.
        // Clamping to -40 changes no expectation: the root of a nonzero input is then at least
        // 2^40 and saturates either way, while 65535 shifted by 80 bits stays below 2^96.
        const int s = scale < -40 ? -40 : scale;
        const uint64_t r = all[i] == 0 ? 0 : exactScaledRoot(all[i], s);
        ASSERT_EQ(out[i], r > 65535 ? 65535 : r) << name << " " << all[i] << " " << scale;
      }
    }
  };
  check(base_ownzvksSqrt_16u_Sfs, "base");
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_16u))
    if (v.runnable) check(v.fn, v.level);
}

TEST(ByteLookup, MapsEveryByteInPlace) {
  uint8_t table[256], x[300];
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(255 - i);
  // 7 is odd, so 256 consecutive indices produce every byte value once modulo 256; the 299
  // elements passed to the kernel therefore reach every table entry.
  for (int i = 0; i < 300; ++i) x[i] = static_cast<uint8_t>(i * 7);
  for (const auto fn : {base_ownzvksLookup_8u, n8_ownzvksTableLookup_8u, e9_ownzvksTableLookup_8u}) {
    uint8_t y[300];
    std::copy(x, x + 300, y);
    // Starting one byte in leaves y[0] as a sentinel in front of the range, checked right after
    // the call.
    fn(y + 1, y + 1, 299, table);
    EXPECT_EQ(y[0], x[0]);
    for (int i = 1; i < 300; ++i) ASSERT_EQ(y[i], 255 - x[i]);
  }
}

TEST(Root64, MatchesTheExactRootsUpToScale32) {
  std::mt19937_64 gen(5);
  // The powers of two and their successors straddle exact halves. At scale 32 the root of 2^62 is
  // 2^31 / 2^32 = 0.5, which ties to 0, while 2^62 + 1 lies just above and gives 1.
  std::vector<int64_t> x = {
      0,    -1,        INT64_MIN,       3,         32767LL * 32767 - 1, 1LL << 62,       INT64_MAX, 9,
      25,   1LL << 30, (1LL << 30) + 1, 1LL << 60, (1LL << 60) + 1,     (1LL << 62) + 1, 16383,     16384,
      4095, 4096};
  // The random shift spreads the values over all bit lengths instead of crowding them near 2^63.
  // With a shift of 0 and the top bit set, the value becomes negative.
  for (int i = 0; i < 300; ++i) x.push_back(static_cast<int64_t>(gen() >> (gen() % 64)));
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_64s16s)) {
    if (!v.runnable) continue;
    for (int scale = -20; scale <= 32; ++scale) {
      std::vector<int16_t> out(x.size());
      EXPECT_NE(v.fn(x.data(), out.data(), static_cast<int>(x.size()), scale), 0);
      // Clamping the reference scale to -16 loses nothing: even x = 1 has the scaled root 65536
      // there, so every positive input already saturates to 32767.
      for (size_t i = 0; i < x.size(); ++i)
        ASSERT_EQ(out[i], signedExpected(x[i], scale < -16 ? -16 : scale)) << v.level << " " << x[i] << " " << scale;
    }
  }
}

// The principal root with both parts rounded: the parts of the exact root, by long double.
Zvks16sc roundedComplexRoot(Zvks16sc z) {
  // With m the magnitude, the parts of the principal root are sqrt((m + re) / 2) and sqrt((m - re)
  // / 2), the second taking the sign of im. For (3, 4), m is 5 and the root is (2, 1). An im of 0
  // leaves the imaginary part nonnegative, so (-9, 0) gives (0, 3).
  const long double re = z.re, im = z.im;
  const long double m = std::sqrt(re * re + im * im);
  const long double u = std::sqrt((m + re) / 2), w = std::sqrt((m - re) / 2);
  const auto r = static_cast<int16_t>(std::nearbyint(u));
  const auto i = static_cast<int16_t>(std::nearbyint(w));
  return {r, static_cast<int16_t>(z.im < 0 ? -i : i)};
}

TEST(ComplexRoot16, PartsAreTheRoundedPartsOfTheRoot) {
  std::vector<Zvks16sc> z;
  const std::vector<int16_t> parts = zvks_test::boundaryValues<int16_t>(20000, 7);
  for (size_t i = 0; i + 1 < parts.size(); i += 2) z.push_back({parts[i], parts[i + 1]});
  for (int re = -40; re <= 40; ++re)
    for (int im = -40; im <= 40; ++im) z.push_back({static_cast<int16_t>(re), static_cast<int16_t>(im)});
  std::vector<Zvks16sc> out(z.size());
  for (const auto& v : ZVKS_VARIANTS(ownzvksSqrt_16sc)) {
    if (!v.runnable) continue;
    v.fn(z.data(), out.data(), static_cast<int>(z.size()));
    for (size_t i = 0; i < z.size(); ++i) {
      const Zvks16sc want = roundedComplexRoot(z[i]);
      ASSERT_EQ(out[i].re, want.re) << v.level << " (" << z[i].re << ", " << z[i].im << ")";
      ASSERT_EQ(out[i].im, want.im) << v.level << " (" << z[i].re << ", " << z[i].im << ")";
    }
  }
  // At scale factor 0 the scaled kernels agree on these.
  for (const auto fn : {base_ownzvksSqrt_16sc_Sfs, base_ownzvksSqrt_16sc_Sfs_Div, e9_ownzvksSqrt_16sc_Sfs_HalfSum,
                        e9_ownzvksSqrt_16sc_Sfs_Quotient}) {
    fn(z.data(), out.data(), static_cast<int>(z.size()), 0);
    for (size_t i = 0; i < z.size(); ++i) {
      const Zvks16sc want = roundedComplexRoot(z[i]);
      ASSERT_EQ(out[i].re, want.re) << "(" << z[i].re << ", " << z[i].im << ")";
      ASSERT_EQ(out[i].im, want.im) << "(" << z[i].re << ", " << z[i].im << ")";
    }
  }
}

TEST(ComplexRoot16, ScaledCases) {
  struct Case {
    Zvks16sc z;
    int scale;
    // Expected values are kept per method because rounding can separate them. For (16388, 1) at
    // -20 the exact imaginary part is about 4095.5001, so a tiny error decides between 4095 and
    // 4096.
    Zvks16sc halfSum, quotient;
  };
  const Case cases[] = {
      {{3, 4}, -2, {8, 4}, {8, 4}},
      {{9, 0}, 1, {2, 0}, {2, 0}},
      {{25, 0}, 1, {2, 0}, {2, 0}},
      {{-9, 0}, 1, {0, 2}, {0, 2}},
      {{2, 0}, -1, {3, 0}, {3, 0}},
      {{-32768, -32768}, -8, {21089, -32768}, {21089, -32768}},
      {{32767, 0}, -8, {32767, 0}, {32767, 0}},
      {{16388, 1}, -20, {32767, 4095}, {32767, 4096}},
      {{0, 0}, -30, {0, 0}, {0, 0}},
      {{1, 1}, -40, {32767, 32767}, {32767, 32767}},  // beyond the 32-bit range: saturated, not wrapped
  };
  for (const Case& c : cases) {
    Zvks16sc h, q;
    n8_ownzvksSqrt_16sc_Sfs_HalfSum(&c.z, &h, 1, c.scale);
    n8_ownzvksSqrt_16sc_Sfs_Quotient(&c.z, &q, 1, c.scale);
    EXPECT_EQ(h.re, c.halfSum.re) << c.z.re << " " << c.z.im << " " << c.scale;
    EXPECT_EQ(h.im, c.halfSum.im) << c.z.re << " " << c.z.im << " " << c.scale;
    EXPECT_EQ(q.re, c.quotient.re) << c.z.re << " " << c.z.im << " " << c.scale;
    EXPECT_EQ(q.im, c.quotient.im) << c.z.re << " " << c.z.im << " " << c.scale;
  }
}

}  // namespace
