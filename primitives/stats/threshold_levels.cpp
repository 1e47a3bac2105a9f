// threshold_levels.cpp: threshold kernels that replace elements by the level, or limit or raise magnitudes to it.
#include <cstdint>

#include "common/memory.h"
#include "stats/threshold_kernels.h"
#include "stats/threshold_rules.h"
#include "stats/transform.h"

namespace ZVKS_NS {
namespace {

// Turns the run-time direction into one of two rule types, so it is tested once per call and not
// per element. The level comes by value, already read by the caller. Lowering to 2.0 keeps 1.0 and
// turns 3.0 into 2.0.
template <typename T>
inline void clampToLevel(T level, const T* pSrc, T* pDst, int len, bool lower) {
  if (lower) {
    transform(pSrc, pDst, len, ClampToLevel<T, true>{level});
  } else {
    transform(pSrc, pDst, len, ClampToLevel<T, false>{level});
  }
}

// Single precision lowers for this flag alone; double precision for any nonzero flag.
constexpr int kLowerSingle = 1;

// Keeps the low 16 bits as a signed value, so 70000 becomes 4464 and 40000 becomes -25536.
inline int16_t low16(int value) { return static_cast<int16_t>(value); }

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" void ZVKS_VARIANT(ownzvksThreshold_32f_Kernel)(const float* pLevel, const float* pSrc, float* pDst, int len,
                                                          int flag) {
  clampToLevel(load<float>(pLevel), pSrc, pDst, len, flag == kLowerSingle);
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdInplace_32f_Kernel)(const float* pLevel, float* pSrcDst, int len,
                                                                 int flag) {
  // The level is loaded before the first write, so it may itself be an element of the vector.
  clampToLevel(load<float>(pLevel), pSrcDst, pSrcDst, len, flag == kLowerSingle);
}
extern "C" void ZVKS_VARIANT(ownzvksThreshold_64f_Kernel)(const double* pLevel, const double* pSrc, double* pDst,
                                                          int len, int flag) {
  // A flag of 2 lowers here, while the single-precision kernels raise for it.
  clampToLevel(load<double>(pLevel), pSrc, pDst, len, flag != 0);
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdInplace_64f_Kernel)(const double* pLevel, double* pSrcDst, int len,
                                                                 int flag) {
  clampToLevel(load<double>(pLevel), pSrcDst, pSrcDst, len, flag != 0);
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowInplace_32s_Kernel)(int32_t* pSrcDst, int len, int level) {
  // The rule's parameter names the direction of the change: false raises what lies below, so with
  // level 10 a 3 becomes 10 and a 12 stays.
  transformChanged(pSrcDst, len, ClampToLevel<int32_t, false>{level});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelow_32s_Kernel)(const int32_t* pSrc, int32_t* pDst, int len, int level) {
  transform(pSrc, pDst, len, ClampToLevel<int32_t, false>{level});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveInplace_32s_Kernel)(int32_t* pSrcDst, int len, int level) {
  // True lowers what lies above, so with level 10 a 12 becomes 10 and a 3 stays.
  transformChanged(pSrcDst, len, ClampToLevel<int32_t, true>{level});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAbove_32s_Kernel)(const int32_t* pSrc, int32_t* pDst, int len, int level) {
  transform(pSrc, pDst, len, ClampToLevel<int32_t, true>{level});
}

extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveMagnitude_16s_Kernel)(const int16_t* pSrc, int16_t* pDst, int len,
                                                                        int level) {
  // With level 100, -250 passes the upper limit and is then lifted to -100. Level -32768 is its
  // own negation, so every element becomes -32768.
  transform(pSrc, pDst, len, LimitMagnitude<int16_t>{low16(level)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveMagnitude_32s_Kernel)(const int32_t* pSrc, int32_t* pDst, int len,
                                                                        int level) {
  // Level -5 turns 3 into -5 at the first step and into 5 at the second, as it does every other
  // element.
  transform(pSrc, pDst, len, LimitMagnitude<int32_t>{level});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveMagnitude_32f_Kernel)(const float* pSrc, float* pDst, int len,
                                                                        const float* pLevel) {
  // A NaN level fails both comparisons and so replaces every element with NaN.
  transform(pSrc, pDst, len, LimitMagnitude<float>{load<float>(pLevel)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdAboveMagnitude_64f_Kernel)(const double* pSrc, double* pDst, int len,
                                                                        const double* pLevel) {
  // A level of zero, of either sign, gives +0 for every element that is not NaN, because the
  // negated level is +0 and wins ties.
  transform(pSrc, pDst, len, LimitMagnitude<double>{load<double>(pLevel)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowMagnitude_16s_Kernel)(const int16_t* pSrc, int16_t* pDst, int len,
                                                                        int level) {
  // With level 100, -30 becomes -100 and 0 becomes 100. The narrowing comes first, so level 40000
  // counts as negative and changes nothing.
  transform(pSrc, pDst, len, RaiseIntegerMagnitude<int16_t>{low16(level)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowMagnitude_32s_Kernel)(const int32_t* pSrc, int32_t* pDst, int len,
                                                                        int level) {
  // Only a positive level is negated, so the negation cannot overflow, and -2147483648 stays as it
  // is at every level.
  transform(pSrc, pDst, len, RaiseIntegerMagnitude<int32_t>{level});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowMagnitude_32f_Kernel)(const float* pSrc, float* pDst, int len,
                                                                        const float* pLevel) {
  // With level 2, -0.5 is compared as 0.5, becomes 2 and gets its sign back as -2. A negative
  // level leaves every element but a NaN unchanged.
  transform(pSrc, pDst, len, RaiseFloatMagnitude<float>{load<float>(pLevel)});
}
extern "C" void ZVKS_VARIANT(ownzvksThresholdBelowMagnitude_64f_Kernel)(const double* pSrc, double* pDst, int len,
                                                                        const double* pLevel) {
  // A NaN level is never exceeded, so every element becomes NaN.
  transform(pSrc, pDst, len, RaiseFloatMagnitude<double>{load<double>(pLevel)});
}
