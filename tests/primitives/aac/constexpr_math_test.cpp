// The constexpr math of the AAC tables at every argument the tables use: at compile time against GCC's folding of
// the standard functions (correctly rounded: the values the tables had when only GCC could build them), and at run
// time against the correctly rounded values that the long double functions decide.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>

#include "aac/mdct32.h"
#include "aac/windows.h"
#include "common/constexpr_math.h"

namespace {

namespace cx = zvks::once::cxmath;
using zvks::once::kLongBlock;
using zvks::once::kPi;
using zvks::once::kShortBlock;
using zvks::once::kTwoPi;

// The angles of the MDCT rotations and FFT twiddles of one size (mdct32.h), as those tables form them.
template <int kN, class F>
constexpr void forEachMdctAngle(F f) {
  for (int k = 0; k < kN / 2; ++k) f(kTwoPi * (k + 0.125) / (2.0 * kN));
  constexpr int kOrder = __builtin_ctz(kN / 2);
  for (int j = 1; j <= (1 << (kOrder - 3)) - 1; ++j) {
    const double u = kTwoPi * j / (1 << kOrder);
    f(u);
    f(3 * u);
  }
}

// Every angle whose sine or cosine a table takes: the MDCT tables and the sine windows (windows.h).
template <class F>
constexpr void forEachAngle(F f) {
  forEachMdctAngle<kLongBlock>(f);
  forEachMdctAngle<kShortBlock>(f);
  for (int half : {1024, 128})
    for (int i = 0; i < half; ++i) f(kPi * (i + 0.5) / (2 * half));
}

// Every (x, y) whose x^y a table takes: quantisation (quant_pow34.cpp), inverse quantisation (dequant_band.cpp)
// and the spreading function (spreading_function.cpp).
template <class F>
constexpr void forEachPower(F f) {
  for (int j = 128; j < 256; ++j) f(j / 256.0, 0.75);
  for (int i = 0; i < 256; ++i) f(1.0 + (i + 0.5) / 32768.0, 0.75);
  for (int q = 1; q <= 128; ++q) f(q, 4.0 / 3.0);
  for (int r = 0; r < 4; ++r) f(2.0, -r / 4.0);
  for (int i = 0; i < 64; ++i) f(10.0, (2 * i - 128) / 10.0);
  for (int i = 0; i < 256; ++i) f(10.0, i / 1280.0);
  for (int i = 0; i < 256; ++i) f(10.0, i / 327680.0);
}

// Every square root the Kaiser-Bessel derived windows take (windows.h).
template <class F>
constexpr void forEachRoot(F f) {
  for (auto [half, alpha] : {std::pair{1024, 4.0}, std::pair{128, 6.0}}) {
    const double quarter = half / 2.0;
    double kaiser[1025] = {};
    double total = 0.0;
    for (int j = 0; j <= half; ++j) {
      const double r = (j - quarter) / quarter;
      f(1.0 - r * r);
      kaiser[j] = zvks::once::besselI0(kPi * alpha * cx::sqrt(1.0 - r * r));
      total += kaiser[j];
    }
    double running = 0.0;
    for (int i = 0; i < half; ++i) f((running += kaiser[i]) / total);
  }
}

#if defined(__GNUC__) && !defined(__clang__)
// GCC evaluates the standard functions in constant expressions, correctly rounded.
constexpr int compileTimeMismatches() {
  int n = 0;
  forEachAngle([&](double x) { n += (cx::sin(x) != std::sin(x)) + (cx::cos(x) != std::cos(x)); });
  forEachPower([&](double x, double y) { n += cx::pow(x, y) != std::pow(x, y); });
  forEachRoot([&](double v) { n += cx::sqrt(v) != std::sqrt(v); });
  return n;
}
static_assert(compileTimeMismatches() == 0);
#endif

// The double nearest to a value that the long double v gives to within four of its units, or NaN when that band
// holds a midpoint between two doubles. The C library's double functions are no oracle: they miss the correctly
// rounded result by a unit at a few of the tables' arguments.
double nearestDouble(long double v) {
  const long double band = 4 * std::fabs(v) * std::numeric_limits<long double>::epsilon();
  const double low = static_cast<double>(v - band), high = static_cast<double>(v + band);
  return low == high ? low : std::numeric_limits<double>::quiet_NaN();
}

// Whether long double arithmetic carries more bits than double here (not under a 53-bit x87 precision setting).
bool longDoubleIsWider() {
  volatile long double one = 1;
  return one + std::numeric_limits<long double>::epsilon() != one &&
         std::numeric_limits<long double>::digits > std::numeric_limits<double>::digits;
}

// Expects ours to be the correctly rounded value that the long double oracle gives, or counts the argument as
// undecided when the oracle cannot tell.
template <class Describe>
void expectCorrectlyRounded(double ours, long double oracle, int& undecided, Describe describe) {
  const double want = nearestDouble(oracle);
  if (std::isnan(want)) {
    ++undecided;
    return;
  }
  EXPECT_EQ(ours, want) << describe();
}

TEST(ConstexprMath, SinesAndCosinesOfTheTablesAreCorrectlyRounded) {
  if (!longDoubleIsWider()) GTEST_SKIP() << "long double is no wider than double here";
  int total = 0, undecided = 0;
  forEachAngle([&](double x) {
    const auto describe = [x] { return ::testing::Message() << std::hexfloat << x; };
    expectCorrectlyRounded(cx::sin(x), std::sin(static_cast<long double>(x)), undecided, describe);
    expectCorrectlyRounded(cx::cos(x), std::cos(static_cast<long double>(x)), undecided, describe);
    total += 2;
  });
  EXPECT_LT(undecided, total / 50);
}

TEST(ConstexprMath, PowersOfTheTablesAreCorrectlyRounded) {
  if (!longDoubleIsWider()) GTEST_SKIP() << "long double is no wider than double here";
  int total = 0, undecided = 0;
  forEachPower([&](double x, double y) {
    const auto describe = [x, y] { return ::testing::Message() << std::hexfloat << x << " " << y; };
    expectCorrectlyRounded(cx::pow(x, y), std::pow(static_cast<long double>(x), static_cast<long double>(y)), undecided,
                           describe);
    ++total;
  });
  EXPECT_LT(undecided, total / 50);
}

// The processor's square root is correctly rounded: a second, independent oracle for all of them.
TEST(ConstexprMath, SquareRootsAreCorrectlyRounded) {
  forEachRoot([](double v) { EXPECT_EQ(cx::sqrt(v), std::sqrt(v)) << std::hexfloat << v; });
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 2.0);
  for (int i = 0; i < 20000; ++i) {
    const double v = std::ldexp(mantissa(random), int(random() % 200) - 100);
    ASSERT_EQ(cx::sqrt(v), std::sqrt(v)) << std::hexfloat << v;
  }
  for (double v : {0.0, -0.0, 1.0, 4.0, 0.25, 2.0, 0x1.fffffffffffffp-1, 0x1.0000000000001p0, 1e-300, 1e300}) {
    EXPECT_EQ(cx::sqrt(v), std::sqrt(v)) << v;
    EXPECT_EQ(std::signbit(cx::sqrt(v)), std::signbit(v)) << v;
  }
}

TEST(ConstexprMath, FloorAndCeilAreExact) {
  const double kTwo52 = 4503599627370496.0;
  for (double v : {0.0,
                   -0.0,
                   0.5,
                   -0.5,
                   1.0,
                   -1.0,
                   1.5,
                   -1.5,
                   2.5,
                   -2.5,
                   0x1.fffffffffffffp-1,
                   -0x1.fffffffffffffp-1,
                   1e-300,
                   -1e-300,
                   kTwo52 - 0.5,
                   -(kTwo52 - 0.5),
                   kTwo52,
                   -kTwo52,
                   1e300,
                   -1e300,
                   std::numeric_limits<double>::infinity(),
                   -std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(cx::floor(v), std::floor(v)) << v;
    EXPECT_EQ(std::signbit(cx::floor(v)), std::signbit(std::floor(v))) << v;
    EXPECT_EQ(cx::ceil(v), std::ceil(v)) << v;
    EXPECT_EQ(std::signbit(cx::ceil(v)), std::signbit(std::ceil(v))) << v;
  }
}

}  // namespace
