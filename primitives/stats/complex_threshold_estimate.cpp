// complex_threshold_estimate.cpp: the single-precision magnitude threshold of complex vectors, whose factors come
// from a reciprocal square-root estimate refined by one Newton step instead of a division and a square root.
//
// The vector goes in groups of up to four elements. Only the elements that cross the level are scaled; the
// others, and every group without such an element, stay exactly as they were.
#include <xmmintrin.h>

#include <cmath>
#include <cstdint>

#include "common/memory.h"
#include "stats/reduction.h"
#include "stats/threshold_kernels.h"
#include "stats/threshold_rules.h"

namespace ZVKS_NS {
namespace {

// Flag 1 lowers; any other value raises.
constexpr int kLower = 1;
constexpr int kGroup = 4;

// level / sqrt(v): the processor's estimate y of 1 / sqrt(v), then (y * level / 2) * (3 - v * y * y).
inline float factorFor(float v, const ZvksMagnitudeLevel32f& c) {
  const float y = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v)));
  return (y * c.half) * (3.0f - (v * y) * y);
}

inline ZvksMagnitudeLevel32f constantsFor(const float* pLevel) {
  const float level = std::fabs(load<float>(pLevel));
  return {level, 0.5f * level, level * level};
}

inline ZvksMagnitudeGroup32fc loadGroup(const Zvks32fc* p, int64_t count) {
  ZvksMagnitudeGroup32fc g{};
  g.count = static_cast<int>(count);
  for (int k = 0; k < g.count; ++k) g.element[k] = load<Zvks32fc>(p + k);
  return g;
}
inline void storeGroup(const ZvksMagnitudeGroup32fc& g, Zvks32fc* p) {
  for (int k = 0; k < g.count; ++k) store<Zvks32fc>(p + k, g.element[k]);
}

// Squared magnitudes and the marks: lowering marks L2 < S, raising marks what is not L2 <= S (NaNs included).
inline bool markGroup(ZvksMagnitudeGroup32fc& g, const ZvksMagnitudeLevel32f& c, bool lower) {
  bool any = false;
  for (int k = 0; k < g.count; ++k) {
    g.square[k] = squaredMagnitude(g.element[k]);
    g.marked[k] = lower ? c.levelSquare < g.square[k] : !(c.levelSquare <= g.square[k]);
    any |= g.marked[k] != 0;
  }
  return any;
}

// The groups of a vector: one element when the address has bit 3 set, then fours, then at most a two and a one.
template <typename Fn>
inline void forEachGroup(const Zvks32fc* p, int len, Fn&& group) {
  Walk walk(len);
  const auto one = [&](int64_t width) { return [&, width](int64_t i) { group(i, width); }; };
  if (reinterpret_cast<uintptr_t>(p) & 8) walk.once(1, one(1));
  walk.repeat(kGroup, one(kGroup));
  walk.once(2, one(2));
  walk.once(1, one(1));
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksThresholdScaleStep_32fc)(ZvksMagnitudeGroup32fc* pGroup,
                                                             const ZvksMagnitudeLevel32f* pLevel) {
  for (int k = 0; k < pGroup->count; ++k) {
    if (!pGroup->marked[k]) continue;
    const float f = factorFor(pGroup->square[k], *pLevel);
    pGroup->element[k].re *= f;
    pGroup->element[k].im *= f;
  }
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdZeroStep_32fc)(ZvksMagnitudeGroup32fc* pGroup,
                                                            const ZvksMagnitudeLevel32f* pLevel) {
  for (int k = 0; k < pGroup->count; ++k) {
    if (pGroup->marked[k] && pGroup->square[k] == 0.0f) {
      pGroup->element[k].re += pLevel->level;
      pGroup->marked[k] = 0;
    }
  }
  ZVKS_VARIANT(ownzvksThresholdScaleStep_32fc)(pGroup, pLevel);
}

extern "C" int ZVKS_VARIANT(ownzvksThresholdLowerStep_32fc)(ZvksMagnitudeGroup32fc* pGroup,
                                                            const ZvksMagnitudeLevel32f* pLevel) {
  if (!markGroup(*pGroup, *pLevel, true)) return 0;
  ZVKS_VARIANT(ownzvksThresholdScaleStep_32fc)(pGroup, pLevel);
  return 1;
}

extern "C" int ZVKS_VARIANT(ownzvksThresholdRaiseStep_32fc)(ZvksMagnitudeGroup32fc* pGroup,
                                                            const ZvksMagnitudeLevel32f* pLevel) {
  if (!markGroup(*pGroup, *pLevel, false)) return 0;
  ZVKS_VARIANT(ownzvksThresholdZeroStep_32fc)(pGroup, pLevel);
  return 1;
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdInplace_32fc_Kernel)(const float* pLevel, Zvks32fc* pSrcDst, int len,
                                                                  int flag) {
  const ZvksMagnitudeLevel32f c = constantsFor(pLevel);
  const bool lower = flag == kLower;
  forEachGroup(pSrcDst, len, [&](int64_t i, int64_t width) {
    ZvksMagnitudeGroup32fc g = loadGroup(pSrcDst + i, width);
    if (!markGroup(g, c, lower)) return;
    if (lower) {
      ZVKS_VARIANT(ownzvksThresholdScaleStep_32fc)(&g, &c);
    } else {
      ZVKS_VARIANT(ownzvksThresholdZeroStep_32fc)(&g, &c);
    }
    storeGroup(g, pSrcDst + i);
  });
}

extern "C" void ZVKS_VARIANT(ownzvksThreshold_32fc_Kernel)(const float* pLevel, const Zvks32fc* pSrc, Zvks32fc* pDst,
                                                           int len, int flag) {
  const ZvksMagnitudeLevel32f c = constantsFor(pLevel);
  const auto step =
      flag == kLower ? &ZVKS_VARIANT(ownzvksThresholdLowerStep_32fc) : &ZVKS_VARIANT(ownzvksThresholdRaiseStep_32fc);
  forEachGroup(pSrc, len, [&](int64_t i, int64_t width) {
    ZvksMagnitudeGroup32fc g = loadGroup(pSrc + i, width);
    step(&g, &c);
    storeGroup(g, pDst + i);
  });
}
