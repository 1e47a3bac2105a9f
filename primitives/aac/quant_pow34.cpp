// quant_pow34.cpp: |x|^(3/4) with power-of-two scales, the first step of AAC quantisation (compiled once per
// level).
//
// The magnitude is normalised to m in 32768..65535; its top byte picks (j/256)^(3/4) and 2^22/j from one table,
// the rest interpolates by (1 + i/2^15)^(3/4), and the exponent splits into whole steps of 2^(3/4) (shifts) and a
// quarter step (a factor).
#include <algorithm>
#include <array>
#include <cstdlib>

#include "aac/dispatch_rows.h"
#include "common/constexpr_math.h"
#include "common/memory.h"

namespace ZVKS_NS {
namespace {

// Entry b: the left shift that brings b, taken as a 16-bit value, into 16384..32767.
constexpr std::array<int32_t, 256> kLeadingZeros = [] {
  std::array<int32_t, 256> t{};
  t[0] = 16;
  for (int b = 1; b < 256; ++b) t[b] = 14 - (31 - __builtin_clz(unsigned(b)));
  return t;
}();

// Entry j (128..255): high half round((j/256)^(3/4) 2^16), low half round(2^22 / j).
struct PowerEntry {
  int32_t high;
  int32_t low;
};
constexpr std::array<PowerEntry, 256> kPower = [] {
  std::array<PowerEntry, 256> t{};
  for (int j = 128; j < 256; ++j)
    t[j] = {int32_t(cxmath::floor(cxmath::pow(j / 256.0, 0.75) * 65536.0 + 0.5)),
            int32_t(cxmath::floor(4194304.0 / j + 0.5))};
  return t;
}();

// Entry i: 2^14 (1 + (i + 1/2)/2^15)^(3/4) rounded up, the entries that deviate from it by one unit listed.
constexpr std::array<int32_t, 256> kInterpolation = [] {
  std::array<int32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = int32_t(cxmath::ceil(16384.0 * cxmath::pow(1.0 + (i + 0.5) / 32768.0, 0.75)));
  constexpr int32_t kFirst[8] = {16385, 16385, 16385, 16386, 16386, 16387, 16387, 16387};
  constexpr int32_t kLast[8] = {16478, 16478, 16478, 16479, 16479, 16480, 16480, 16480};
  for (int i = 0; i < 8; ++i) {
    t[i] = kFirst[i];
    t[248 + i] = kLast[i];
  }
  return t;
}();

// round(2^16 2^(-k/4)), entry 0 held at 65535.
constexpr int32_t kQuarterStep[4] = {65535, 55109, 46341, 38968};

constexpr int64_t kSaturatingShift = 15;  // below it every nonzero result exceeds 32767
constexpr int64_t kLargestShift = 31;
constexpr uint16_t kLargest = 32767;

// Exponents beyond these bounds give the same results as the bounds: every result saturates or rounds alike.
constexpr int64_t kScaleBound = int64_t{1} << 40;

inline uint16_t pow34(int32_t x, int64_t scaleIn, int64_t scaleOut) {
  if (x == 0) return 0;
  const int32_t a = std::abs(x);
  const int32_t z = a < 256 ? kLeadingZeros[a] : kLeadingZeros[a >> 8] - 8;
  const int32_t m = a << (z + 1);  // 32768..65535
  const int64_t e = scaleIn - z + 7;
  const int32_t j = m >> 8;
  const int32_t f = (m - 256 * j) >> 1;
  const int32_t i = (kPower[j].low * f + 8192) >> 14;
  const int32_t p = (kPower[j].high * kInterpolation[i] + 16384) >> 15;  // (m/32768)^(3/4) 2^14.25
  const int64_t y = int64_t{p} * kQuarterStep[e & 3];
  int64_t s = scaleOut - 3 * (e >> 2) - (e & 3) + 25;
  if (s < kSaturatingShift) return kLargest;
  if (s > kLargestShift) s = kLargestShift;
  const int64_t rounded = (y + (int64_t{1} << (s - 1)) - 1 + ((y >> s) & 1)) >> s;
  return rounded > kLargest ? kLargest : uint16_t(rounded);
}

inline int64_t clampScale(int scale) { return std::clamp<int64_t>(scale, -kScaleBound, kScaleBound); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" ZvksStatus ZVKS_VARIANT(zvksQuantPow34_16s16u)(const int16_t* pSrc, int scaleIn, uint16_t* pDst,
                                                          int scaleOut, int len) {
  if (len < 1) return zvksStsLengthErr;
  if (pSrc == nullptr || pDst == nullptr) return zvksStsNullPointerErr;
  const int64_t in = clampScale(scaleIn);
  const int64_t out = clampScale(scaleOut);
  for (int k = 0; k < len; ++k) store<uint16_t>(pDst + k, pow34(load<int16_t>(pSrc + k), in, out));
  return zvksStsOk;
}
