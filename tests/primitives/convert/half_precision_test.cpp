// Half precision: every half decoded, and the encodings against their defining roundings.
#include <gtest/gtest.h>

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "convert/convert.h"
#include "support/variants.h"
#include "sweep.h"

namespace {

// Checks conversions between half precision and single precision or 16-bit integers, using models
// built from the fields of the format. Sources of 16 bits are tested over all 65536 patterns, and
// single-precision sources over a pool of edges and random values. halfValue decodes a finite half
// for expectedSingle and expectedInteger; expectedHalf rounds with roundToMultiple and then
// encodes, and also serves the integer sources. The vector built here holds each pattern at its
// own index, so a failing index is the failing half.
std::vector<Zvks16f> everyHalf() {
  std::vector<Zvks16f> all(65536);
  for (int i = 0; i < 65536; ++i) all[i] = static_cast<Zvks16f>(i);
  return all;
}

// The value of a finite half from its fields.
long double halfValue(Zvks16f h) {
  // Exponent 31 is not treated specially, so callers must take out infinities and NaNs first. For
  // 0x3C00 the exponent is 15 and the fraction 0, giving 1024 * 2^-10 = 1.
  const int exponent = (h >> 10) & 0x1F;
  const int fraction = h & 0x3FF;
  const long double magnitude = exponent == 0 ? std::ldexp(static_cast<long double>(fraction), -24)
                                              : std::ldexp(static_cast<long double>(1024 + fraction), exponent - 25);
  return (h & 0x8000) ? -magnitude : magnitude;
}

// Comparing bits tells -0 from 0 and lets NaNs be compared, which == on floats cannot do.
uint32_t bitsOf(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

float fromBits(uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// A NaN becomes the quiet single NaN of its sign carrying the fraction; everything else its exact value.
float expectedSingle(Zvks16f h) {
  const uint32_t sign = (h & 0x8000u) << 16;
  // The 10 fraction bits move to the top of the 23-bit field: 0x7C01 becomes 0x7FC02000.
  if ((h & 0x7C00) == 0x7C00 && (h & 0x3FF) != 0) return fromBits(sign | 0x7FC00000u | ((h & 0x3FFu) << 13));
  if ((h & 0x7FFF) == 0x7C00) return (h & 0x8000) ? -INFINITY : INFINITY;
  const long double v = halfValue(h);
  // Negative zero also equals 0, so its sign is put back from the bits. Other halves have at most
  // 11 significant bits, and the cast is exact.
  return v == 0 ? fromBits(sign) : static_cast<float>(v);
}

TEST(ConvertHalf, EveryHalfToSingle) {
  const std::vector<Zvks16f> all = everyHalf();
  for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_16f32f)) {
    if (!v.runnable) continue;
    SCOPED_TRACE(v.level);
    std::vector<float> out(all.size());
    v.fn(all.data(), out.data(), 65536);
    for (int i = 0; i < 65536; ++i) ASSERT_EQ(bitsOf(out[i]), bitsOf(expectedSingle(all[i]))) << std::hex << i;
    zvks_test::sweepConversion<Zvks16f, float>(
        all, [&](const Zvks16f* s, float* d, int n) { v.fn(s, d, n); }, expectedSingle);
  }
}

// value * 2^-scale exactly, truncated or rounded in the caller's mode, saturated; NaN 0, infinities the bounds.
int16_t expectedInteger(Zvks16f h, int roundMode, int scale) {
  // Without the sign, patterns above 0x7C00 are NaNs and 0x7C00 itself is infinity.
  if ((h & 0x7FFF) > 0x7C00) return 0;
  if ((h & 0x7FFF) == 0x7C00) return (h & 0x8000) ? INT16_MIN : INT16_MAX;
  // Negating INT_MIN would overflow. At 20000 a finite nonzero half is already far outside the
  // int16_t range, or far below 1/2, so the limit changes no result.
  const int limited = scale > 20000 ? 20000 : (scale < -20000 ? -20000 : scale);
  const long double v = std::ldexp(halfValue(h), -limited);
  const long double r = roundMode == 0 ? std::trunc(v) : std::nearbyint(v);
  // The bounds are tested before the cast, which also covers an infinity returned by ldexp.
  return r <= INT16_MIN ? INT16_MIN : (r >= INT16_MAX ? INT16_MAX : static_cast<int16_t>(r));
}

TEST(ConvertHalf, EveryHalfToIntegerAtEveryKindOfScale) {
  const std::vector<Zvks16f> all = everyHalf();
  std::vector<int16_t> out(all.size());
  for (int scale : {INT_MIN, -100, -30, -16, -15, -14, -13, -1, 0, 1, 2, 15, 16, 17, 40, INT_MAX}) {
    for (int roundMode : {0, 1}) {
      for (int direction : {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD}) {
        // The expected truncation does not depend on the direction, so mode 0 runs just once.
        if (roundMode == 0 && direction != FE_TONEAREST) continue;
        for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_16f16s_Sfs)) {
          if (!v.runnable) continue;
          SCOPED_TRACE(testing::Message()
                       << v.level << " scale " << scale << " mode " << roundMode << " " << direction);
          // Stays set while the expected values are computed, since nearbyint must round the same
          // way: 2.5 gives 3 upward and 2 downward.
          std::fesetround(direction);
          v.fn(all.data(), out.data(), 65536, roundMode, scale);
          for (int i = 0; i < 65536; ++i) {
            const int16_t want = expectedInteger(all[i], roundMode, scale);
            if (out[i] != want) {
              // FAIL leaves the test at once, so the direction is reset first; otherwise it would
              // carry over into later tests.
              std::fesetround(FE_TONEAREST);
              FAIL() << std::hex << "half 0x" << i << std::dec << " gave " << out[i] << ", expected " << want;
            }
          }
          std::fesetround(FE_TONEAREST);
        }
      }
    }
  }
}

// Nearest even (or truncation) of a magnitude m > 0 to a multiple of 2^q.
long double roundToMultiple(long double m, int q, bool nearest) {
  const long double scaled = std::ldexp(m, -q);
  long double r = std::floor(scaled);
  const long double rest = scaled - r;
  // For m = 5 and q = 1, scaled is 2.5 and the even 2 is kept, giving 4. For m = 7 it is 3.5, and
  // the odd 3 goes up to 4, giving 8.
  if (nearest && (rest > 0.5L || (rest == 0.5L && std::fmod(r, 2.0L) != 0))) r += 1;
  return std::ldexp(r, q);
}

// To half precision: 11 significant bits from 2^-14 up, multiples of 2^-24 below (after the single-precision
// subnormal rounding to a multiple of 2^-149 * 2^112 = 2^-37), infinity or 65504 beyond the range.
Zvks16f expectedHalf(float x, int roundMode) {
  const uint16_t sign = std::signbit(x) ? 0x8000 : 0;
  const bool nearest = roundMode != 0;
  if (std::isnan(x)) {
    // Rounding modes lose the payload of a NaN, while truncation keeps its upper bits below the
    // quiet bit: 0x7FA00000 gives 0x7F00.
    if (nearest) return sign | 0x7FFF;
    return sign | 0x7E00 | ((bitsOf(x) >> 13) & 0x1FF);
  }
  const long double m = std::fabs(static_cast<long double>(x));
  if (std::isinf(x)) return sign | 0x7C00;
  if (m == 0) return sign;
  long double r;
  if (m >= std::ldexp(1.0L, -14)) {
    const int e = std::ilogb(m);
    // m is at least 2^e, so multiples of 2^(e-10) leave 11 significant bits.
    r = roundToMultiple(m, e - 10, nearest);
  } else {
    // The two roundings can differ from one. The single just above 2^-25 first drops to 2^-25,
    // then ties to 0; rounded once it would give 2^-24.
    r = roundToMultiple(roundToMultiple(m, -37, true), -24, nearest);
  }
  // 65520 is 2047.5 steps of 32 and ties up to 65536, which is infinity to nearest; 65519 goes
  // down to 65504. Truncation stops at 0x7BFF.
  if (r >= 65536.0L || (nearest && r > 65504.0L)) return sign | (nearest ? 0x7C00 : 0x7BFF);
  if (r > 65504.0L) return sign | 0x7BFF;
  // Encode the exact half value r.
  if (r < std::ldexp(1.0L, -14)) return sign | static_cast<uint16_t>(std::ldexp(r, 24));
  // Taken from r rather than m, because rounding may have carried into the next power of two. For
  // 65504, e is 15 and the fraction 2047 - 1024 = 1023, giving 0x7BFF.
  const int e = std::ilogb(r);
  const uint16_t fraction = static_cast<uint16_t>(std::ldexp(r, 10 - e) - 1024);
  return sign | static_cast<uint16_t>((e + 15) << 10) | fraction;
}

TEST(ConvertHalf, SingleToHalf) {
  std::vector<float> pool = {65519.0f,
                             65520.0f,
                             1.0e6f,
                             -INFINITY,
                             -std::ldexp(1.0f, -24),
                             -0.0f,
                             std::ldexp(1.0f, -25),
                             3 * std::ldexp(1.0f, -26),
                             fromBits(0x7FC00000),
                             fromBits(0xFFC00000),
                             fromBits(0x7FA00000),
                             fromBits(0x7F802000),
                             std::nextafter(std::ldexp(1.0f, -25), 1.0f),
                             std::nextafter(std::ldexp(1.0f, -24), 0.0f),
                             65535.0f,
                             65504.0f};
  std::mt19937 gen(12);
  // The bit patterns run from 0x30000000 up to 0x48000000, that is from 2^-31 to just under 2^17,
  // with the sign taken from the top bit.
  while (pool.size() < 1100) {
    const uint32_t r = gen();
    // Random bits over the half's range and beyond, subnormals included.
    pool.push_back(fromBits((r & 0x80000000u) | (0x30000000u + (r % 0x18000000u))));
  }
  for (int roundMode : {0, 1, 3}) {
    for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_32f16f)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(testing::Message() << v.level << " mode " << roundMode);
      zvks_test::sweepConversion<float, Zvks16f>(
          pool, [&](const float* s, Zvks16f* d, int n) { v.fn(s, d, n, roundMode); },
          [&](float x) { return expectedHalf(x, roundMode); });
    }
  }
  // Pinned bits of the edges.
  const float edges[] = {65519.0f, 65520.0f, fromBits(0x7FA00000), fromBits(0x7F802000)};
  Zvks16f out[4];
  base_ownzvksConvert_32f16f(edges, out, 4, 0);
  EXPECT_EQ(out[0], 0x7BFF);
  EXPECT_EQ(out[1], 0x7BFF);
  EXPECT_EQ(out[2], 0x7F00);
  EXPECT_EQ(out[3], 0x7E01);
  base_ownzvksConvert_32f16f(edges, out, 2, 1);
  EXPECT_EQ(out[0], 0x7BFF);
  EXPECT_EQ(out[1], 0x7C00);
}

// An integer to 11 significant bits, truncated or to nearest even.
Zvks16f expectedIntegerHalf(int16_t x, int roundMode) {
  if (x == 0) return 0;
  // The cast is exact, as 16 bits fit the 24 of a single, so rounding happens only once, in
  // expectedHalf.
  return expectedHalf(static_cast<float>(x), roundMode);
}

TEST(ConvertHalf, EveryIntegerToHalf) {
  std::vector<int16_t> all(65536);
  for (int i = 0; i < 65536; ++i) all[i] = static_cast<int16_t>(i - 32768);
  for (int roundMode : {0, 1}) {
    for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_16s16f)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(v.level);
      std::vector<Zvks16f> out(all.size());
      v.fn(all.data(), out.data(), 65536, roundMode);
      for (int i = 0; i < 65536; ++i) ASSERT_EQ(out[i], expectedIntegerHalf(all[i], roundMode)) << all[i];
    }
  }
  // 2051 lies halfway between 2050 and 2052 and goes to 2052, whose last fraction bit is even.
  // 32767 rounds up to 32768, which carries into the exponent and leaves a zero fraction.
  const int16_t x[] = {2051, 32767, -32768};
  Zvks16f out[3];
  base_ownzvksConvert_16s16f(x, out, 3, 1);
  EXPECT_EQ(out[0], 0x6802);
  EXPECT_EQ(out[1], 0x7800);
  EXPECT_EQ(out[2], 0xF800);
}

}  // namespace
