// complex_threshold.cpp: magnitude thresholds of complex vectors: scaling to the level's magnitude, and
// replacement by a value.
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "stats/threshold_kernels.h"
#include "stats/threshold_rules.h"
#include "stats/transform.h"

namespace ZVKS_NS {
namespace {

// Added to a scaled 16-bit part before it is truncated: 1.25e-11 rounds the parts down when lowering, and
// 0.9999999999582077 rounds them up when raising.
constexpr double kRoundDownOffset = std::bit_cast<double>(uint64_t{0x3DAB7CDFD9D7BDBB});
// Being just under 1, this offset leaves a whole number alone but lifts a fraction: 5.0 truncates
// to 5, and 5.001 to 6.
constexpr double kRoundUpOffset = std::bit_cast<double>(uint64_t{0x3FEFFFFFFFFA4190});
constexpr double kLargestPart = 32767.0;

// A 16-bit part times f, its magnitude offset, truncated and held at 32767; 0 stays 0.
inline int16_t scaledPart(int16_t part, double factor, double offset) {
  if (part == 0) return 0;
  // Rounding works on the magnitude and the sign returns at the end, so 3 and -3 give results of
  // equal size.
  double v = std::fabs(static_cast<double>(part)) * factor;
  v = std::trunc(v + offset);
  // The cap must precede the conversion. With level -32768, raising (1, 0) scales the part to
  // 32768, which int16_t cannot hold. Negative results therefore end at -32767.
  if (v > kLargestPart) v = kLargestPart;
  const auto magnitude = static_cast<int16_t>(v);
  return part < 0 ? static_cast<int16_t>(-magnitude) : magnitude;
}

// 16-bit elements whose exact squared magnitude lies beyond level^2 are scaled by sqrt(L2 / S); raising turns
// (0, 0) into (level, 0).
struct ScaleToLevel16sc {
  bool lower;
  int16_t level;
  // Up to 2^30 for a 16-bit level, while an element's squared magnitude reaches 2^31 at (-32768,
  // -32768), one more than a signed 32-bit integer holds.
  int64_t levelSquare;

  Zvks16sc element(Zvks16sc x) const {
    const int64_t s = squaredMagnitude(x);
    // An element exactly on the level is returned unchanged in both directions.
    if (lower ? !(s > levelSquare) : !(s < levelSquare)) return x;
    // Reached only when raising, since lowering needs s above a square. It has to come before the
    // division by s.
    if (s == 0) return Zvks16sc{level, 0};
    // Lowering (30, 40) to level 10 gives sqrt(100 / 2500) = 0.2 and so (6, 8).
    const double factor = std::sqrt(static_cast<double>(levelSquare) / static_cast<double>(s));
    // The rounding direction keeps the result on the right side of the level. For level 2,
    // lowering (3, 3) gives parts of 1.41 that become (1, 1), and raising (1, 1) gives the same
    // parts, which become (2, 2).
    const double offset = lower ? kRoundDownOffset : kRoundUpOffset;
    return Zvks16sc{scaledPart(x.re, factor, offset), scaledPart(x.im, factor, offset)};
  }
};

// The same for doubles; (0, 0) raised keeps its imaginary part. A NaN on either side compares false: it stays.
struct ScaleToLevel64fc {
  bool lower;
  double level;
  double levelSquare;

  Zvks64fc element(Zvks64fc x) const {
    const double s = squaredMagnitude(x);
    // Each test is the negation of the crossing condition, not the opposite comparison: rewriting
    // !(s < levelSquare) as s >= levelSquare would send NaNs on to the scaling.
    if (lower ? !(levelSquare < s) : !(s < levelSquare)) return x;
    // Only raising gets here with s at 0; without this exit a nonzero level would give an infinite
    // factor.
    if (s == 0.0) return Zvks64fc{level, x.im};
    const double factor = std::sqrt(levelSquare / s);
    return Zvks64fc{x.re * factor, x.im * factor};
  }
};

// Narrows to 16 bits before squaring, just as the kernel below narrows the level it stores, so
// level and square agree. The sign drops out: -3 and 3 both give 9.
inline int64_t square16(int level) {
  const int64_t l = static_cast<int16_t>(level);
  return l * l;
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

// Any nonzero flag lowers here and in the double kernel, whereas the single-precision kernels
// lower for flag 1 alone.
extern "C" void ZVKS_VARIANT(ownzvksThreshold_16sc_Kernel)(int level, const Zvks16sc* pSrc, Zvks16sc* pDst, int len,
                                                           int flag) {
  transform(pSrc, pDst, len, ScaleToLevel16sc{flag != 0, static_cast<int16_t>(level), square16(level)});
}

extern "C" void ZVKS_VARIANT(ownzvksThreshold_64fc_Kernel)(const double* pLevel, const Zvks64fc* pSrc, Zvks64fc* pDst,
                                                           int len, int flag) {
  // The level is read once, before any output is written, so a destination overlapping it cannot
  // change the threshold midway.
  const double level = load<double>(pLevel);
  transform(pSrc, pDst, len, ScaleToLevel64fc{flag != 0, level, level * level});
}

// Level and replacement are both read before the walk over the vector begins. The level comes
// after the length here, unlike in the scaling kernel above.
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValue_16sc_Kernel)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len,
                                                                     int level, const Zvks16sc* pValue) {
  transform(pSrc, pDst, len, ReplaceBelowMagnitude<Zvks16sc, int64_t>{square16(level), load<Zvks16sc>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValue_16sc_Kernel)(const Zvks16sc* pSrc, Zvks16sc* pDst, int len,
                                                                     int level, const Zvks16sc* pValue) {
  transform(pSrc, pDst, len, ReplaceAboveMagnitude<Zvks16sc, int64_t>{square16(level), load<Zvks16sc>(pValue)});
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValue_32fc_Kernel)(const Zvks32fc* pSrc, Zvks32fc* pDst, int len,
                                                                     const float* pLevel, const Zvks32fc* pValue) {
  // The square is formed in single precision, so a level of 1e20 squares to infinity and one of
  // 1e-23 to 0.
  const float level = load<float>(pLevel);
  transform(pSrc, pDst, len, ReplaceBelowMagnitude<Zvks32fc, float>{level * level, load<Zvks32fc>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValue_32fc_Kernel)(const Zvks32fc* pSrc, Zvks32fc* pDst, int len,
                                                                     const float* pLevel, const Zvks32fc* pValue) {
  const float level = load<float>(pLevel);
  transform(pSrc, pDst, len, ReplaceAboveMagnitude<Zvks32fc, float>{level * level, load<Zvks32fc>(pValue)});
}

// Uses the same rule and the same double-precision square as the two-buffer kernel below; only the
// routine that walks the vector differs. A change to the comparison belongs in the shared rule, so
// that both forms keep agreeing.
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValueInplace_64fc_Kernel)(Zvks64fc* pSrcDst, int len,
                                                                            const double* pLevel,
                                                                            const Zvks64fc* pValue) {
  const double level = load<double>(pLevel);
  transformChanged(pSrcDst, len, ReplaceBelowMagnitude<Zvks64fc, double>{level * level, load<Zvks64fc>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowValue_64fc_Kernel)(const Zvks64fc* pSrc, Zvks64fc* pDst, int len,
                                                                     const double* pLevel, const Zvks64fc* pValue) {
  const double level = load<double>(pLevel);
  transform(pSrc, pDst, len, ReplaceBelowMagnitude<Zvks64fc, double>{level * level, load<Zvks64fc>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValueInplace_64fc_Kernel)(Zvks64fc* pSrcDst, int len,
                                                                            const double* pLevel,
                                                                            const Zvks64fc* pValue) {
  const double level = load<double>(pLevel);
  transformChanged(pSrcDst, len, ReplaceAboveMagnitude<Zvks64fc, double>{level * level, load<Zvks64fc>(pValue)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveValue_64fc_Kernel)(const Zvks64fc* pSrc, Zvks64fc* pDst, int len,
                                                                     const double* pLevel, const Zvks64fc* pValue) {
  const double level = load<double>(pLevel);
  transform(pSrc, pDst, len, ReplaceAboveMagnitude<Zvks64fc, double>{level * level, load<Zvks64fc>(pValue)});
}
