// ln_double.cpp: double-precision logarithms (compiled once per level).
//
// ln x = e ln 2 - ln r + ln(m r): the top seven fraction bits of x choose a reciprocal r of m on a 2^-12 grid, so
// that u = m r - 1 stays within about 1/128, and ln(1 + u) - u comes from a degree-7 polynomial. The logarithms
// of ln 2 and of the reciprocals are carried as high and low parts, and the sum is formed small terms first.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "logarithm/element_types.h"

namespace ZVKS_NS {
namespace {

constexpr int kRows = 65;
constexpr int kFlagZero = 2;
constexpr int kFlagNegative = 4;
constexpr double kLn2Hi = std::bit_cast<double>(0x3fe62e42fefa37fdull);
constexpr double kLn2Lo = std::bit_cast<double>(0x3d2ef35793c7672eull);
constexpr double kC2 = std::bit_cast<double>(0xbfe000000000001bull);
constexpr double kC3 = std::bit_cast<double>(0x3fd55555555555a9ull);
constexpr double kC4 = std::bit_cast<double>(0xbfcfffffff201e11ull);
constexpr double kC5 = std::bit_cast<double>(0x3fc9999998867a5eull);
constexpr double kC6 = std::bit_cast<double>(0xbfc555c54dd57d7cull);
constexpr double kC7 = std::bit_cast<double>(0x3fc24998090dc54aull);
constexpr uint64_t kFractionBits = 0x000fffffffffffff;
constexpr uint64_t kExponentOfOne = 0x3ff0000000000000;
constexpr uint64_t kHighMantissa = 0x7fffffffffe00000;  // m without its 21 lowest fraction bits
constexpr uint64_t kQuietBit = 0x0008000000000000;
constexpr uint64_t kNegativeNaN = 0xfff8000000000000;
constexpr int32_t kInfiniteFrom = 0x7ff00000;
// 2^54 lifts every subnormal number into the normal range.
constexpr double kSubnormalLift = 0x1p54;
constexpr double kSubnormalLiftExponent = 54.0;
// The high part of -ln r keeps 44 fraction bits, so |lo| stays below 2^-45.
constexpr long double kHighGrid = 0x1p44L;

// Row i: r = round(2^18 / (64 + i)) / 2^12 (twice, as stored), and -ln r split into hi and lo.
struct Row {
  double r, r2, hi, lo;
};

std::array<Row, kRows> buildTable() {
  std::array<Row, kRows> rows{};
  for (int i = 0; i < kRows; ++i) {
    const double r = std::nearbyint(262144.0 / (64 + i)) / 4096.0;
    rows[i] = {r, r, 0.0, 0.0};
    if (i == 0) continue;
    if (i == kRows - 1) {
      rows[i].hi = kLn2Hi;
      rows[i].lo = kLn2Lo;
      continue;
    }
    const long double v = -std::log(static_cast<long double>(r));
    const double hi = static_cast<double>(std::nearbyint(v * kHighGrid) / kHighGrid);
    rows[i].hi = hi;
    rows[i].lo = static_cast<double>(v - hi);
  }
  return rows;
}

const std::array<Row, kRows>& table() {
  alignas(16) static const std::array<Row, kRows> rows = buildTable();
  return rows;
}

// The logarithm of a positive normal number, its exponent lowered by `lift`.
double ordinaryLog(double x, double lift) {
  const uint64_t b = std::bit_cast<uint64_t>(x);
  const auto h = static_cast<int32_t>(b >> 32);
  const int i = ((((h & 0x000ffe00) >> 9) + 16) & 0xfe0) / 32;
  const Row& row = table()[static_cast<size_t>(i)];
  const double e = static_cast<double>((h >> 20) - 1023) - lift;
  const double m = std::bit_cast<double>((b & kFractionBits) | kExponentOfOne);
  const double mh = std::bit_cast<double>(std::bit_cast<uint64_t>(m) & kHighMantissa);
  const double ml = m - mh;
  const double a = mh * row.r - 1.0;
  const double c = ml * row.r;
  const double u = c + a;
  const double big = row.hi + e * kLn2Hi;
  const double small = row.lo + e * kLn2Lo;
  // Close to 1 the table's part vanishes, and c joins the leading sum instead of the small terms.
  const bool nearOne = big == 0.0;
  const double big2 = nearOne ? (big + a) + c : (big + a) + 0.0;
  const double c2 = nearOne ? 0.0 : c;
  const double w = u * u;
  const double pa = (kC7 * w + kC5) * w + kC3;
  const double pb = (kC6 * w + kC4) * w + kC2;
  const double q = w * (pa * u + pb);
  return ((q + small) + c2) + big2;
}

// One element by its upper word H; the flag word takes its class if still 0.
double logOf(double x, int& flag) {
  const uint64_t b = std::bit_cast<uint64_t>(x);
  const auto h = static_cast<int32_t>(b >> 32);
  if (h < 0) {
    if (flag == 0) flag = kFlagNegative;
    return std::bit_cast<double>(kNegativeNaN);
  }
  if (b == 0) {
    if (flag == 0) flag = kFlagZero;
    return -HUGE_VAL;
  }
  if (h >= kInfiniteFrom) return b == std::bit_cast<uint64_t>(HUGE_VAL) ? x : std::bit_cast<double>(b | kQuietBit);
  if ((h >> 20) == 0) return ordinaryLog(x * kSubnormalLift, kSubnormalLiftExponent);
  return ordinaryLog(x, 0.0);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" int ZVKS_VARIANT(ownzvksLn_64f)(const double* pSrc, double* pDst, int64_t n) {
  int flag = 0;
  for (int64_t i = 0; i < n; ++i) store<double>(pDst + i, logOf(load<double>(pSrc + i), flag));
  return flag;
}

extern "C" int ZVKS_VARIANT(ownzvksLn_64f32f)(const double* pSrc, float* pDst, int64_t n) {
  int flag = 0;
  for (int64_t i = 0; i < n; ++i) store<float>(pDst + i, static_cast<float>(logOf(load<double>(pSrc + i), flag)));
  return flag;
}
