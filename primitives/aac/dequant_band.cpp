// dequant_band.cpp: inverse quantisation band by band, sign(q) |q|^(4/3) 2^(e/4) (compiled once per level).
//
// Small magnitudes come from exact tables, larger ones from a degree-7 polynomial in the normalised magnitude. The
// exponent splits into a quarter step (a Q31 factor, or the row of the small-value table) and whole powers of two,
// which shift right or, saturating, left.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

#include "aac/dispatch_rows.h"
#include "common/constexpr_math.h"
#include "common/memory.h"

namespace ZVKS_NS {
namespace {

constexpr int kQuarterSteps = 4;
constexpr int32_t kLargest = 0x7FFFFFFF;

constexpr int32_t roundToInt(double v) { return int32_t(cxmath::floor(v + 0.5)); }

// Row r, entry q: q^(4/3) 2^(-r/4) in Q28 for q = 1..3, in Q25 for q = 4..15.
constexpr std::array<std::array<int32_t, 16>, kQuarterSteps> kSmall = [] {
  std::array<std::array<int32_t, 16>, kQuarterSteps> t{};
  for (int r = 0; r < kQuarterSteps; ++r)
    for (int q = 1; q < 16; ++q)
      t[r][q] = roundToInt(cxmath::pow(q, 4.0 / 3.0) * cxmath::pow(2.0, -r / 4.0) * (q < 4 ? 268435456.0 : 33554432.0));
  return t;
}();

// Entry q - 16: q^(4/3) in Q23 for q = 16..63, in Q21 for q = 64..128.
constexpr int kMidFirst = 16;
constexpr int kMidLast = 128;
constexpr int kMidSplit = 64;
constexpr std::array<int32_t, kMidLast - kMidFirst + 1> kMid = [] {
  std::array<int32_t, kMidLast - kMidFirst + 1> t{};
  for (int q = kMidFirst; q <= kMidLast; ++q)
    t[q - kMidFirst] = roundToInt(cxmath::pow(q, 4.0 / 3.0) * (q < kMidSplit ? 8388608.0 : 2097152.0));
  return t;
}();

// round(2^31 2^(-r/4)), entry 0 held at 2^31 - 1.
constexpr int32_t kQuarterStep[kQuarterSteps] = {2147483647, 1805811301, 1518500250, 1276901417};

// (u / 2^31)^(4/3) for u normalised into 2^30..2^31, then a cube-root step and a power of two by how far the
// magnitude was shifted. The eighth step serves magnitudes of 16384 and more, which the normalisation of 17 bits
// would overflow: one more doubling, 2^(4/3) = 2 * 2^(1/3), continues the pattern of the steps and exponents.
constexpr int32_t kPolynomial[8] = {-457633446, 1445956062, -2036421417, 1707815404,
                                    -991941369, 535739478,  127541088,   -1613111};
constexpr int32_t kCubeRootStep[8] = {1704458900, 2147483647, 1352829926, 1704458900,
                                      2147483647, 1352829926, 1704458900, 2147483647};
constexpr int32_t kStepExponent[8] = {20, 19, 17, 16, 15, 13, 12, 11};

// value * 2^-shift for shift >= 0 (0 beyond 31); value * 2^-shift saturated for shift < 0. value >= 0.
constexpr int32_t shiftMagnitude(int32_t value, int64_t shift) {
  if (shift >= 0) return shift > 31 ? 0 : value >> shift;
  if (value == 0) return 0;
  if (shift < -31 || value > (kLargest >> -shift)) return kLargest;
  return value << -shift;
}

inline int32_t upperHalf(int64_t a, int64_t b) { return int32_t((a * b) >> 32); }

// a^(4/3) in Q(kStepExponent - 1) for 129 <= a <= 32768.
struct PolynomialResult {
  int32_t t;
  int32_t k;
};
inline PolynomialResult largeMagnitude(int32_t a) {
  int step;
  uint32_t u;
  if (a >= 16384) {
    u = uint32_t(std::min(a, 32767)) << 16;
    step = 7;
  } else {
    u = uint32_t(a) << 17;
    int n = 0;
    if (u < (1u << 27)) u <<= 4, n = 4;
    if (u < (1u << 29)) u <<= 2, n += 2;
    if (u < (1u << 30)) u <<= 1, n += 1;
    step = 6 - n;
  }
  int32_t p = kPolynomial[0];
  for (int j = 1; j < 8; ++j)
    p = int32_t(uint32_t(upperHalf(p, int32_t(u))) + uint32_t(kPolynomial[j]));  // 32-bit sums wrap
  p = int32_t(uint32_t(p) << 4);
  return {int32_t(uint32_t(upperHalf(p, kCubeRootStep[step])) << 1), kStepExponent[step] - 1};
}

// One band's exponent, prepared once for all its values.
struct BandScale {
  int64_t c;        // the smallest whole number with 4c >= e
  int32_t gain;     // quarter-step factor, Q31
  int32_t tiny[4];  // results of magnitudes 0..3
  const std::array<int32_t, 16>* row;
  int64_t rowShift;

  explicit BandScale(int64_t e) {
    c = (e + 3) >> 2;
    const int r = int(4 * c - e);
    row = &kSmall[r];
    gain = kQuarterStep[r];
    tiny[0] = 0;
    for (int a = 1; a < 4; ++a) tiny[a] = shiftMagnitude((*row)[a], 28 - c);
    rowShift = 25 - c;
  }

  int32_t magnitude(int32_t a) const {
    if (a < 4) return tiny[a];
    if (a < 16) return shiftMagnitude((*row)[a], rowShift);
    int32_t t;
    int32_t k;
    if (a <= kMidLast) {
      t = kMid[a - kMidFirst];
      k = a < kMidSplit ? 22 : 20;
    } else {
      const PolynomialResult p = largeMagnitude(a);
      t = p.t;
      k = p.k;
    }
    t = upperHalf(t, gain);
    return shiftMagnitude(t, k - c);
  }
};

// Exponents beyond this bound give the results of the bound: all zeros or all saturated.
constexpr int64_t kExponentBound = int64_t{1} << 24;

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// One band: len >= 1 values with exponent e (within kExponentBound).
extern "C" void ZVKS_VARIANT(ownzvksDequantBand_16s32s)(const int16_t* pSrc, int32_t* pDst, int len, int exponent) {
  const BandScale scale(exponent);
  for (int i = 0; i < len; ++i) {
    const int32_t v = load<int16_t>(pSrc + i);
    const int32_t t = scale.magnitude(std::abs(v));
    store<int32_t>(pDst + i, v < 0 ? -t : t);
  }
}

extern "C" ZvksStatus ZVKS_VARIANT(zvksDequantBand_16s32s)(const int16_t* pSrc, int32_t* pDst,
                                                           const int16_t* pScalefactors, const int32_t* pBandOffsets,
                                                           int globalOffset, int bandCount, int widthMultiplier,
                                                           int shift) {
  if (pSrc == nullptr || pDst == nullptr || pScalefactors == nullptr || pBandOffsets == nullptr)
    return zvksStsNullPointerErr;
  if (bandCount < 0 || widthMultiplier < 0) return zvksStsLengthErr;
  for (int b = 0; b < bandCount; ++b) {
    const int64_t start = int64_t{load<int32_t>(pBandOffsets + b)} * widthMultiplier;
    const int64_t end = int64_t{load<int32_t>(pBandOffsets + b + 1)} * widthMultiplier;
    if (end <= start) continue;  // an empty band does nothing
    const int64_t e = int64_t{load<int16_t>(pScalefactors + b)} - globalOffset - 4 * int64_t{shift};
    ZVKS_VARIANT(ownzvksDequantBand_16s32s)
    (pSrc + start, pDst + start, int(std::min<int64_t>(end - start, INT32_MAX)),
     int(std::clamp(e, -kExponentBound, kExponentBound)));
  }
  return zvksStsOk;
}
