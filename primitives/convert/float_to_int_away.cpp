// float_to_int_away.cpp: floating point to integers with a scale factor, rounding half away from zero.
//
// |y| + 1/2 is added in the source precision and truncated, so the rounding of that sum is part of the result:
// under rounding to nearest the largest value below 1/2 gives 1. Nothing in the system reaches these kernels
// (every transform asks for rounding to nearest even), so each is the plainest loop over the element rule.
#include <cmath>

#include "common/memory.h"
#include "common/mxcsr_frame.h"
#include "convert/conversion.h"
#include "convert/convert.h"
#include "convert/factor.h"

namespace ZVKS_NS {
namespace {

// A NaN takes the upper bound of the clamp before the rounding; the unsigned 16-bit member clamps from below
// instead, and the 32-bit member has no clamp, so there the sign bit decides.
template <typename Dst, typename F>
inline Dst nanResultAway(F x) {
  if constexpr (std::is_same_v<Dst, uint16_t>) return 0;
  if constexpr (std::is_same_v<Dst, int32_t> && std::is_same_v<F, float>) {
    if (signBit(x)) return std::numeric_limits<int32_t>::min();
  }
  return std::numeric_limits<Dst>::max();
}

template <typename F, typename Dst>
inline void convertAway(const F* src, Dst* dst, int len, int scale, bool truncateTheSum) {
  const F factor = scale == 0 ? F(1) : static_cast<F>(ZVKS_VARIANT(ownzvksScaleFactor_32f_Away)(scale));
  MxcsrFrame frame;
  // The 32-bit member adds the half toward zero, which keeps odd integers from 2^23 to 2^24 as they are.
  if (truncateTheSum) frame.setRounding(kMxcsrRoundTowardZero);
  if (scale != 0 && factorIsDegenerate(factor)) {
    convertPlain(src, dst, len,
                 [factor](F x) { return isNan(x) ? nanResultAway<Dst>(x) : degenerateResult<Dst>(x, factor); });
  } else {
    const bool scaled = scale != 0;
    convertPlain(src, dst, len, [factor, scaled](F x) {
      return isNan(x) ? nanResultAway<Dst>(x) : roundSaturate<Dst, Rounding::halfAway>(scaled ? x * factor : x);
    });
  }
  frame.finish();
}

}  // namespace
}  // namespace ZVKS_NS

using namespace ZVKS_NS;

extern "C" float ZVKS_VARIANT(ownzvksScaleFactor_32f_Away)(int scale) { return factorBySteps(scale); }

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f16s_SfsAway)(const float* pSrc, int16_t* pDst, int len, int scale) {
  convertAway(pSrc, pDst, len, scale, false);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_64f32s_SfsAway)(const double* pSrc, int32_t* pDst, int len, int scale) {
  convertAway(pSrc, pDst, len, scale, false);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f8s_SfsAway)(const float* pSrc, int8_t* pDst, int len, int scale) {
  convertAway(pSrc, pDst, len, scale, false);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f8u_SfsAway)(const float* pSrc, uint8_t* pDst, int len, int scale) {
  convertAway(pSrc, pDst, len, scale, false);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f16u_SfsAway)(const float* pSrc, uint16_t* pDst, int len, int scale) {
  convertAway(pSrc, pDst, len, scale, false);
}

extern "C" void ZVKS_VARIANT(ownzvksConvert_32f32s_SfsAway)(const float* pSrc, int32_t* pDst, int len, int scale) {
  convertAway(pSrc, pDst, len, scale, true);
}
