// spreading_function.cpp: the psychoacoustic spreading function in integers (compiled once per level).
//
// From the bark distance x (Q23), the level L = 8 min((x - 0.5)^2 - 2(x - 0.5), 0) + 15.811389 + 7.5 (x + 0.474343)
// - 17.5 sqrt(1 + (x + 0.474343)^2) in Q23 decibels, then 2^15 10^(L/10) by three tables over the bits of L.
#include <algorithm>
#include <array>

#include "aac/dispatch_rows.h"
#include "common/constexpr_math.h"
#include "common/memory.h"

namespace ZVKS_NS {
namespace {

constexpr int64_t kOne = int64_t{1} << 23;  // 1.0 in Q23
constexpr int64_t kHalfUnit = int64_t{1} << 22;
constexpr int64_t kUpperCut = 0x6000000;   // 12.0
constexpr int64_t kLowerCut = -0x3000000;  // -6.0
constexpr int32_t kHalf = 0x400000;
constexpr int32_t kBarkOffset = 3979066;     // 0.474343
constexpr int32_t kLevelOffset = 132635538;  // 15.811389
constexpr int64_t kSeventeenAndAHalf = 0x8C00000;
constexpr int32_t kSqrtHalfQ31 = 1518500250;
constexpr uint16_t kLargest = 32767;

constexpr int32_t roundToInt(double v) { return int32_t(cxmath::floor(v + 0.5)); }

// Entry i: the left shift that brings a value with top bits i (bits 24 up) into 2^30..2^31.
constexpr std::array<int32_t, 128> kNormalise = [] {
  std::array<int32_t, 128> t{};
  t[0] = 7;
  for (int i = 1; i < 128; ++i) t[i] = 6 - (31 - __builtin_clz(unsigned(i)));
  return t;
}();
// 10^(L/10) over the bits of L: 2 dB steps (Q31), 1/128 dB steps (Q30), 1/32768 dB steps (Q30).
constexpr std::array<int32_t, 64> kHigh = [] {
  std::array<int32_t, 64> t{};
  for (int i = 0; i < 64; ++i) t[i] = roundToInt(2147483648.0 * cxmath::pow(10.0, (2 * i - 128) / 10.0));
  return t;
}();
constexpr std::array<int32_t, 256> kMiddle = [] {
  std::array<int32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = roundToInt(1073741824.0 * cxmath::pow(10.0, i / 1280.0));
  return t;
}();
constexpr std::array<int32_t, 256> kLow = [] {
  std::array<int32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = roundToInt(1073741824.0 * cxmath::pow(10.0, i / 327680.0));
  return t;
}();

inline int32_t mulShift(int64_t a, int64_t b, int shift) { return int32_t((a * b) >> shift); }
inline int32_t wrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// The bark distance in Q23, or nothing when it lies outside -6..12.
inline bool distanceQ23(int32_t barkFrom, int32_t barkTo, int shift, int32_t* x) {
  const int64_t d = 3 * (int64_t{barkTo} - barkFrom);
  const int64_t s = int64_t{shift} + 23 - (barkTo < barkFrom ? 1 : 0);
  if (s >= 0) {
    const int64_t scaled = d * (int64_t{1} << std::min<int64_t>(s, 31));
    if (scaled > kUpperCut || scaled < kLowerCut) return false;
    *x = int32_t(scaled);
  } else {
    const int64_t right = std::min<int64_t>(-s, 62);
    *x = int32_t((d + (int64_t{1} << (right - 1))) >> right);
  }
  return true;
}

// sqrt(v) for v = 1 + w^2 in Q23, by a quadratic seed and two Newton steps on 1/sqrt.
inline int32_t squareRootQ23(int32_t v) {
  const int32_t c = kNormalise[v >> 24];
  const int32_t m = int32_t(uint32_t(v) << c);  // 2^30..2^31 - 1
  const int32_t k = 8 - c;
  int32_t y = wrapAdd(wrapSub(mulShift(mulShift(m, m, 31), 1794115214, 33), mulShift(m, 1109287981, 31)), 1199343594);
  for (int step = 0; step < 2; ++step) {
    const int32_t error = wrapSub(1 << 29, mulShift(mulShift(y, y, 30), m, 30));
    y = wrapAdd(y, mulShift(y, error, 30));
  }
  int32_t r = mulShift(m, y, 31);
  if (k & 1) r = mulShift(r, kSqrtHalfQ31, 30);
  return r >> (6 - (k >> 1));
}

inline uint16_t spread(int32_t barkFrom, int32_t barkTo, int shift) {
  int32_t x;
  if (!distanceQ23(barkFrom, barkTo, shift, &x)) return 0;
  const int64_t u = int64_t{x} - kHalf;
  const int64_t w = int64_t{x} + kBarkOffset;
  const int32_t v = int32_t(((w * w + kHalfUnit) >> 23) + kOne);
  const int32_t r = squareRootQ23(v);
  const int32_t z = 8 * int32_t(std::min<int64_t>(((u * u + kHalfUnit) >> 23) - 2 * u, 0));
  const int32_t t1 = int32_t((15 * w * kHalfUnit + kHalfUnit) >> 23);
  const int32_t t2 = int32_t((r * kSeventeenAndAHalf + kHalfUnit) >> 23);
  const int32_t level = wrapAdd(wrapSub(wrapAdd(z, t1), t2), kLevelOffset);
  if (level >= 0) return kLargest;
  const uint32_t bits = uint32_t(level);
  const int64_t coarse = (int64_t{kHigh[(bits >> 24) & 63]} * kMiddle[(bits >> 16) & 255]) >> 30;
  return uint16_t((int64_t{kLow[(bits >> 8) & 255]} * coarse) >> 46);
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksSpreadingFunction_16u)(int16_t barkFrom, int16_t barkTo, int shift,
                                                              uint16_t* pDst) {
  if (pDst == nullptr) return zvksStsNullPointerErr;
  store<uint16_t>(pDst, spread(barkFrom, barkTo, shift));
  return zvksStsOk;
}
