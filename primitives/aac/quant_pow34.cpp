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

// What the exponent makes of a magnitude normalised by a left shift of z (z + 1 in 0..15): the quarter-step
// factor and the final right shift, or that every result saturates. One call shares one scale pair, so the table
// of the sixteen shifts is made once per call and an element needs no branch on its exponent.
struct ShiftStep {
  int32_t factor;
  int32_t shift;
  bool saturates;
};
constexpr int kShiftSteps = 16;

inline void shiftSteps(int64_t scaleIn, int64_t scaleOut, ShiftStep* steps) {
  for (int z = -1; z < kShiftSteps - 1; ++z) {
    const int64_t e = scaleIn - z + 7;
    const int64_t s = scaleOut - 3 * (e >> 2) - (e & 3) + 25;
    steps[z + 1] = {kQuarterStep[e & 3], int32_t(s > kLargestShift ? kLargestShift : s), s < kSaturatingShift};
  }
}

inline uint16_t pow34(int32_t x, const ShiftStep* steps) {
  if (x == 0) return 0;
  const uint32_t a = uint32_t(std::abs(x));  // 1..32768
  const int32_t lead = __builtin_clz(a);     // 16..31
  const ShiftStep& step = steps[lead - 16];  // z + 1, where a << z lies in 16384..32767
  if (step.saturates) return kLargest;
  const int32_t m = int32_t(a << (lead - 16));  // 32768..65535
  const int32_t j = m >> 8;
  const int32_t f = (m - 256 * j) >> 1;
  const int32_t i = (kPower[j].low * f + 8192) >> 14;
  const int32_t p = (kPower[j].high * kInterpolation[i] + 16384) >> 15;  // (m/32768)^(3/4) 2^14.25
  const int64_t y = int64_t{p} * step.factor;
  const int32_t s = step.shift;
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
  ShiftStep steps[kShiftSteps];
  shiftSteps(clampScale(scaleIn), clampScale(scaleOut), steps);
  for (int k = 0; k < len; ++k) store<uint16_t>(pDst + k, pow34(load<int16_t>(pSrc + k), steps));
  return zvksStsOk;
}
