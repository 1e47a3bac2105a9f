// Floating point to integers with a scale factor: rounding modes 0 and 1, and half away from zero.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cfenv>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "convert/convert.h"
#include "support/variants.h"
#include "sweep.h"

namespace {

// Pushes pools of float and double values through the runnable variants of the float-to-integer
// kernels and compares each output with a value worked out in long double. One family of kernels
// takes a rounding mode and a scale, and expectedScaled models it; the other rounds halves away
// from zero, and expectedAway models that. Both models form 2^-scale with factorOf, settle zero
// and infinite factors in degenerate, and saturate with clampTo. Rounding depends on shared
// processor state, so tests that change the mode put it back before results are compared.
constexpr uint32_t kRoundingField = 0x6000;
// Equal to the mask itself, because both bits of the field set select truncation; both clear
// select rounding to nearest.
constexpr uint32_t kTowardZero = 0x6000;
constexpr uint32_t kInvalid = 0x0001;
constexpr uint32_t kDenormalsAreZero = 0x0040;

// The two behaviours the models tell apart: slot3 stands for level n8, with its own factor range
// and NaN result, and standard for the remaining levels.
enum class Copy { standard, slot3 };
Copy copyOf(const char* level) { return std::string_view(level) == "n8" ? Copy::slot3 : Copy::standard; }

// 2^-scale as each copy forms it: a single-precision power of two (0 beyond its subnormals, and beyond its largest
// value infinity, or the largest single when the factor is formed rounding toward zero); level n8 builds it in
// the exponent field of the source type, without subnormals.
template <typename F>
long double factorOf(int scale, Copy copy, bool formedTowardZero) {
  // The two ranges differ at the edges. For float at scale 127, slot3 gives 0 while standard still
  // gives the subnormal 2^-127; at scale 126 both give 2^-126.
  if (copy == Copy::slot3) {
    const int maxExp = std::numeric_limits<F>::max_exponent - 1;  // 127 or 1023
    if (scale >= maxExp) return 0.0L;
    // For float this is -128 and below: 2^128 is past the largest exponent, while scale -127 still
    // gives 2^127.
    if (scale <= -maxExp - 1) return HUGE_VALL;
    return std::ldexp(1.0L, -scale);
  }
  // 2^-149 is the smallest single subnormal, so 150 is the first scale that gives 0. The limit
  // holds for double sources too, since the standard factor is single precision for both.
  if (scale >= 150) return 0.0L;
  if (scale <= -128) return formedTowardZero ? static_cast<long double>(FLT_MAX) : HUGE_VALL;
  return std::ldexp(1.0L, -scale);
}

template <typename Dst>
Dst clampTo(long double v) {
  // The comparisons come before the cast because converting an out-of-range floating value to an
  // integer is undefined. A NaN would pass both of them and reach the cast, so callers must deal
  // with NaN first.
  if (v <= static_cast<long double>(std::numeric_limits<Dst>::min())) return std::numeric_limits<Dst>::min();
  if (v >= static_cast<long double>(std::numeric_limits<Dst>::max())) return std::numeric_limits<Dst>::max();
  return static_cast<Dst>(v);
}

template <typename Dst>
Dst boundOfSign(bool negative) {
  // For an unsigned Dst the lower bound is 0, so negative infinity becomes 0.
  return negative ? std::numeric_limits<Dst>::min() : std::numeric_limits<Dst>::max();
}

// Where the factor is 0 or infinite: a zero stays 0, an infinity (or any value times an infinite factor) takes the
// bound of its sign, anything else times 0 is 0.
template <typename Dst, typename F>
bool degenerate(F x, long double f, Dst& out) {
  // On false, out is left unset and the caller must go on with the ordinary product.
  if (f != 0.0L && !std::isinf(f)) return false;
  // Zero is tested before the infinite factor, since 0 times infinity would be NaN. At scale -128,
  // 0.0f therefore gives 0 while 1.0f gives the upper bound.
  if (x == 0) {
    out = 0;
  } else if (std::isinf(x) || std::isinf(f)) {
    out = boundOfSign<Dst>(std::signbit(x));
  } else {
    out = 0;
  }
  return true;
}

// round(x * 2^-scale) saturated, exactly in long double; NaN gives 0 (level n8: the lower bound when the sign
// bit is set).
template <typename Dst, typename F>
Dst expectedScaled(F x, int scale, int roundMode, Copy copy, bool callerTowardZero) {
  // Handled first, because a NaN would get through the later tests and reach the integer cast in
  // clampTo.
  if (std::isnan(x))
    return copy == Copy::slot3 && std::is_signed_v<Dst> && std::signbit(x) ? boundOfSign<Dst>(true) : 0;
  const long double f = scale == 0 ? 1.0L : factorOf<F>(scale, copy, callerTowardZero);
  Dst out;
  if (degenerate(x, f, out)) return out;
  if (std::isinf(x)) return boundOfSign<Dst>(std::signbit(x));
  // Exact: a float or double significand fits the 64 bits of the x87 long double, and f is a power
  // of two here, as the callers pass false for callerTowardZero.
  const long double y = static_cast<long double>(x) * f;
  // Every mode except 0 goes to nearbyint, which follows the current direction. With the default
  // direction 2.5 gives 2 and 3.5 gives 4, whereas mode 0 gives 2 and 3.
  return clampTo<Dst>(roundMode == 0 ? std::trunc(y) : std::nearbyint(y));
}

// sign(y) * floor(|y| + 1/2), except that the sum rounds to 1 for the largest value below 1/2 when it is formed to
// nearest. A NaN takes the upper bound (16u: 0; 32s: the bound of its sign bit).
template <typename Dst, typename F>
Dst expectedAway(F x, int scale, bool sumToNearest, bool callerTowardZero) {
  if (std::isnan(x)) {
    if (std::is_same_v<Dst, uint16_t>) return 0;
    if (std::is_same_v<Dst, int32_t> && std::is_same_v<F, float>) return boundOfSign<Dst>(std::signbit(x));
    return std::numeric_limits<Dst>::max();
  }
  const long double f = scale == 0 ? 1.0L : factorOf<F>(scale, Copy::standard, callerTowardZero);
  Dst out;
  if (degenerate(x, f, out)) return out;
  if (std::isinf(x)) return boundOfSign<Dst>(std::signbit(x));
  long double y = static_cast<long double>(x) * f;
  // Reached only for scales of -128 and below with a caller rounding toward zero, where factorOf
  // returns FLT_MAX instead of infinity.
  if (f == static_cast<long double>(FLT_MAX)) {
    // Not a power of two: the product rounds, toward zero as the factor was formed.
    std::fesetround(FE_TOWARDZERO);
    // Multiplied in F rather than long double, so that the product rounds to the precision of the
    // source type.
    y = x * static_cast<F>(FLT_MAX);
    std::fesetround(FE_TONEAREST);
  }
  // Rounding the magnitude and restoring the sign afterwards makes the result symmetric: 2.5 gives
  // floor(3.0) = 3, and -2.5 gives -3.
  long double a = std::floor(std::fabs(y) + 0.5L);
  // For float this value is 1/2 - 2^-25. Adding 1/2 gives 1 - 2^-25, halfway between two singles,
  // and the tie goes to 1. The test is on y, so an x that scales onto this value is covered as
  // well.
  if (sumToNearest && std::fabs(y) == static_cast<long double>(std::nextafter(F(0.5), F(0)))) a = 1.0L;
  return clampTo<Dst>(std::signbit(y) ? -a : a);
}

// Specials, values at and around halves across the destination ranges, and random bit patterns.
template <typename F>
std::vector<F> floatPool(uint32_t seed) {
  // The halves just past the limits, such as 127.5, 255.5 and 32767.5, probe where rounding meets
  // saturation for each destination width.
  std::vector<F> pool = {F(0.5),
                         F(-0.5),
                         F(1.5),
                         F(2.5),
                         F(-2.5),
                         F(0),
                         -F(0),
                         std::numeric_limits<F>::infinity(),
                         -std::numeric_limits<F>::infinity(),
                         std::numeric_limits<F>::quiet_NaN(),
                         -std::numeric_limits<F>::quiet_NaN(),
                         std::numeric_limits<F>::signaling_NaN(),
                         std::nextafter(F(0.5), F(0)),
                         F(32767.5),
                         F(-32768.5),
                         F(127.5),
                         F(255.5),
                         F(65535.5),
                         F(2147483520.0),
                         F(2147483648.0),
                         F(-2147483648.0),
                         F(3.0e9),
                         F(-3.0e9),
                         std::numeric_limits<F>::denorm_min(),
                         std::numeric_limits<F>::max(),
                         -std::numeric_limits<F>::max()};
  std::mt19937_64 gen(seed);
  // Each range reaches beyond the limits of some destination: 300 for 8 bits, 70000 for 16 bits
  // and 5e9 for 32 bits. Small values in the range of 4 exercise the rounding.
  const F ranges[] = {F(4), F(300), F(70000), F(5e9)};
  while (pool.size() < 1100) {
    const uint64_t r = gen();
    F x;
    switch (r % 4) {
      case 0: {
        using Bits = std::conditional_t<sizeof(F) == 4, uint32_t, uint64_t>;
        const Bits b = static_cast<Bits>(gen());
        std::memcpy(&x, &b, sizeof x);
        break;
      }
      case 1:  // integers and halves
        // The integers run from -2000000 to 2000000, so halving them gives steps of 0.5 up to a
        // million in magnitude, with frequent exact ties.
        x = static_cast<F>(static_cast<int64_t>(gen() % 4000001) - 2000000) / F(2);
        break;
      default: {
        // Bits 8 and up choose the range because the low two bits have already chosen the case.
        const F range = ranges[(r >> 8) % 4];
        x = std::uniform_real_distribution<F>(-range, range)(gen);
      }
    }
    pool.push_back(x);
  }
  return pool;
}

template <typename Dst, typename F, typename Kernel>
void checkScaledMember(const std::array<zvks_test::Variant<Kernel>, 5>& variants, uint32_t seed) {
  const std::vector<F> pool = floatPool<F>(seed);
  // 126, 127, 150 and -128 sit on the edges of the factor ranges in factorOf; INT_MIN and INT_MAX
  // catch a scale that is negated or shifted without a limit.
  for (int scale : {0, 1, -1, 3, -9, 126, 127, 150, -128, INT_MIN, INT_MAX}) {
    // Mode 5 checks that a nonzero mode other than 1 also rounds to nearest.
    for (int roundMode : {0, 1, 5}) {
      for (const auto& v : variants) {
        if (!v.runnable) continue;
        SCOPED_TRACE(testing::Message() << v.level << " scale " << scale << " mode " << roundMode);
        zvks_test::sweepConversion<F, Dst>(
            pool, [&](const F* s, Dst* d, int n) { v.fn(s, d, n, roundMode, scale); },
            [&](F x) { return expectedScaled<Dst>(x, scale, roundMode, copyOf(v.level), false); });
      }
    }
  }
}

TEST(ConvertFloatToInt, EveryMemberMatchesTheExactRule) {
  checkScaledMember<int16_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f16s_Sfs), 1);
  checkScaledMember<int8_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f8s_Sfs), 2);
  checkScaledMember<uint8_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f8u_Sfs), 3);
  checkScaledMember<uint16_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f16u_Sfs), 4);
  checkScaledMember<int32_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f32s_Sfs), 5);
  // The e9 kernel takes a ready factor in place of a mode and a scale, so it cannot share this
  // function type. The y8 pointer fills the fifth place too, and e9 has its own test below.
  const auto doubles =
      zvks_test::variants(&base_ownzvksConvert_64f32s_Sfs, &u8_ownzvksConvert_64f32s_Sfs, &n8_ownzvksConvert_64f32s_Sfs,
                          &y8_ownzvksConvert_64f32s_Sfs, &y8_ownzvksConvert_64f32s_Sfs);
  checkScaledMember<int32_t, double>(doubles, 6);
}

TEST(ConvertFloatToInt, PinnedCases) {
  struct Case {
    float x;
    int mode, scale;
    int16_t want;
  };
  // 32767.5 ties to the even 32768 and saturates to 32767, while 5.0 at scale 1 is 2.5 and gives
  // 2. Negative infinity at scale 150 keeps its bound although the factor is 0.
  const Case cases[] = {
      {2.5f, 1, 0, 2},    {3.5f, 1, 0, 4},   {-2.5f, 1, 0, -2}, {32767.5f, 1, 0, 32767},  {-32768.5f, 1, 0, -32768},
      {2.7f, 0, 0, 2},    {-2.7f, 0, 0, -2}, {5.0f, 1, 1, 2},   {16384.0f, 1, -1, 32767}, {-INFINITY, 1, 150, -32768},
      {0.0f, 1, -128, 0}, {NAN, 1, 0, 0}};
  for (const Case& c : cases) {
    // 99 is none of the expected results, so an output that was not written shows up.
    int16_t out = 99;
    base_ownzvksConvert_32f16s_Sfs(&c.x, &out, 1, c.mode, c.scale);
    EXPECT_EQ(out, c.want) << c.x << " mode " << c.mode << " scale " << c.scale;
  }
  // This tie needs more than the 24 bits of a single: a kernel passing through float would get
  // 2147483648 and saturate to 2147483647.
  const double d = 2147483646.5;
  int32_t out = 0;
  base_ownzvksConvert_64f32s_Sfs(&d, &out, 1, 1, 0);
  EXPECT_EQ(out, 2147483646);
  // The sign bit matters only at level n8, which gives the lower bound here where the other levels
  // give 0.
  const float negativeNan = -NAN;
  int16_t slot3 = 0;
  n8_ownzvksConvert_32f16s_Sfs(&negativeNan, &slot3, 1, 1, 0);
  EXPECT_EQ(slot3, -32768);
}

// The caller's control word comes back: rounding field, invalid flag and denormals-are-zero bit.
TEST(ConvertFloatToInt, LeavesTheCallersControlWord) {
  const std::vector<float> values = {2.5f, NAN, -3.5f, 1.0e10f, 0.5f, -0.5f, 7.5f, 8.5f, 9.5f};
  const int n = static_cast<int>(values.size());
  const uint32_t saved = _mm_getcsr();
  // 0x1F80 is the power-on value of MXCSR: exceptions masked, rounding to nearest, no flags. The
  // NaN and 1.0e10 raise the invalid flag when converted, so the entries without it require the
  // kernel to clear it again.
  for (uint32_t entry : {0x1F80u, 0x1F80u | kTowardZero, 0x1F80u | kTowardZero | kDenormalsAreZero,
                         0x1F80u | kInvalid | kDenormalsAreZero}) {
    for (const auto& v : ZVKS_VARIANTS(ownzvksConvert_32f16s_Sfs)) {
      if (!v.runnable) continue;
      SCOPED_TRACE(testing::Message() << v.level << " entry " << entry);
      std::vector<int16_t> out(values.size());
      _mm_setcsr(entry);
      v.fn(values.data(), out.data(), n, 1, 0);
      const uint32_t after = _mm_getcsr();
      // Restored before the checks, because expectedScaled rounds with nearbyint and must run to
      // nearest.
      _mm_setcsr(saved);
      EXPECT_EQ(after & (kRoundingField | kInvalid | kDenormalsAreZero),
                entry & (kRoundingField | kInvalid | kDenormalsAreZero));
      // The kernel must round to nearest even when entered with truncation: -3.5 has to give -4,
      // not -3.
      for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], expectedScaled<int16_t>(values[i], 0, 1, copyOf(v.level), false));
    }
  }
}

TEST(ConvertFloatToInt, E9DoubleKernelTakesTheFactor) {
  if (!zvks_test::levelRunnable("e9")) GTEST_SKIP();
  const std::vector<double> pool = floatPool<double>(11);
  for (int scale : {0, 3, -5, 150, -128}) {
    // Formed in single precision and then widened, so scale 150 passes 0 and scale -128 passes
    // infinity.
    const double factor = static_cast<double>(factorOf<float>(scale, Copy::standard, false));
    zvks_test::sweepConversion<double, int32_t>(
        pool, [&](const double* s, int32_t* d, int n) { e9_ownzvksConvert_64f32s_Sfs(s, d, n, factor); },
        [&](double x) {
          // NaN becomes the value x86 conversions return for an invalid operand, unlike the 0 of
          // the other levels.
          return std::isnan(x) ? INT32_MIN : expectedScaled<int32_t>(x, scale, 1, Copy::standard, false);
        });
  }
  // It rounds in the caller's mode, and a length of 0 does nothing.
  const double x = 2.75;
  int32_t out = 0;
  std::fesetround(FE_TOWARDZERO);
  e9_ownzvksConvert_64f32s_Sfs(&x, &out, 1, 1.0);
  std::fesetround(FE_TONEAREST);
  EXPECT_EQ(out, 2);
  // Rounding to nearest would now write 3, so an unchanged 2 proves that nothing was stored.
  e9_ownzvksConvert_64f32s_Sfs(&x, &out, 0, 1.0);
  EXPECT_EQ(out, 2);
}

// setsTowardZero tells that the kernel forms its sum by truncation whatever the caller's mode,
// which turns off the case just below 1/2 in expectedAway.
template <typename Dst, typename F, typename Kernel>
void checkAwayMember(const std::array<zvks_test::Variant<Kernel>, 5>& variants, uint32_t seed, bool setsTowardZero) {
  const std::vector<F> pool = floatPool<F>(seed);
  for (bool callerTowardZero : {false, true}) {
    for (int scale : {0, 1, -1, 4, 150, -128, INT_MIN}) {
      for (const auto& v : variants) {
        if (!v.runnable) continue;
        SCOPED_TRACE(testing::Message() << v.level << " scale " << scale << " toward zero " << callerTowardZero);
        zvks_test::sweepConversion<F, Dst>(
            pool,
            [&](const F* s, Dst* d, int n) {
              // The caller's mode is in force only around the kernel call; the expected values are
              // computed to nearest.
              std::fesetround(callerTowardZero ? FE_TOWARDZERO : FE_TONEAREST);
              v.fn(s, d, n, scale);
              // Read before the reset below, which would hide a change made by the kernel.
              const bool fieldKept = std::fegetround() == (callerTowardZero ? FE_TOWARDZERO : FE_TONEAREST);
              std::fesetround(FE_TONEAREST);
              ASSERT_TRUE(fieldKept);
            },
            [&](F x) { return expectedAway<Dst>(x, scale, !callerTowardZero && !setsTowardZero, callerTowardZero); });
      }
    }
  }
}

TEST(ConvertFloatToIntAway, EveryMemberMatchesTheExactRule) {
  checkAwayMember<int16_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f16s_SfsAway), 21, false);
  checkAwayMember<int8_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f8s_SfsAway), 22, false);
  checkAwayMember<uint8_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f8u_SfsAway), 23, false);
  checkAwayMember<uint16_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f16u_SfsAway), 24, false);
  // The only member that passes true: with a truncated sum, 0.49999997f gives 0 under either
  // caller mode.
  checkAwayMember<int32_t, float>(ZVKS_VARIANTS(ownzvksConvert_32f32s_SfsAway), 25, true);
  checkAwayMember<int32_t, double>(ZVKS_VARIANTS(ownzvksConvert_64f32s_SfsAway), 26, false);
}

TEST(ConvertFloatToIntAway, PinnedCases) {
  const float values[] = {2.5f, -2.5f, 0.5f, -0.5f, 0.49999997f, 40000.0f, NAN};
  const int16_t towardZero[] = {3, -3, 1, -1, 0, 32767, 32767};
  int16_t out[7];
  std::fesetround(FE_TOWARDZERO);
  base_ownzvksConvert_32f16s_SfsAway(values, out, 7, 0);
  std::fesetround(FE_TONEAREST);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[i], towardZero[i]) << values[i];
  // The same 0.49999997f that gave 0 above now gives 1, because only the caller's mode has
  // changed.
  base_ownzvksConvert_32f16s_SfsAway(values + 4, out, 1, 0);
  EXPECT_EQ(out[0], 1);  // the half rounds up to nearest
  // 2^24 - 1 plus 1/2 needs 25 bits. To nearest the sum would become 16777216; truncated, it stays
  // 16777215.
  const float big = 16777215.0f;
  int32_t r = 0;
  base_ownzvksConvert_32f32s_SfsAway(&big, &r, 1, 0);
  EXPECT_EQ(r, 16777215);
  EXPECT_EQ(base_ownzvksScaleFactor_32f_Away(-3), 8.0f);
  // 149 is the last scale with a nonzero factor, the smallest single subnormal.
  EXPECT_EQ(base_ownzvksScaleFactor_32f(149), std::ldexp(1.0f, -149));
  EXPECT_EQ(base_ownzvksScaleFactor_32f(INT_MIN), INFINITY);
}

}  // namespace
