// float_to_16s.h: the rules by which floats become 16-bit integers with a scale factor, for the conversion kernels
// and for transforms that narrow their results as they produce them.
//
// A transform that narrows in its own loop gives the bits of `ownzvksConvert_32f16s_Sfs` only under the conditions
// in which that kernel neither touches the control word nor repairs anything: the rounding field already holds the
// mode of the pass, the factor is neither 0 nor infinite, and no value can leave the range of the 32-bit
// conversion (so that the invalid-operation flag stays as it was).
#pragma once

#include <emmintrin.h>

#include "convert/conversion.h"

namespace ZVKS_NS {

// Eight floats (lanes of lo, then of hi) to 16 bits: times the factor when Scaled, the upper bound first (a NaN
// takes it, and raises the invalid flag), then the conversion, whose out-of-range value 0x80000000 the saturating
// pack takes to -32768.
template <Rounding R, bool Scaled>
inline __m128i narrowBlock16s(__m128 lo, __m128 hi, float factor) {
  const auto convert4 = [&](__m128 y) {
    if constexpr (Scaled) y = _mm_mul_ps(y, _mm_set1_ps(factor));
    y = _mm_min_ps(y, _mm_set1_ps(32767.0f));
    return R == Rounding::truncate ? _mm_cvttps_epi32(y) : _mm_cvtps_epi32(y);
  };
  return _mm_packs_epi32(convert4(lo), convert4(hi));
}

// One float that is not a NaN, by the element rule that the kernel's block rule agrees with.
template <Rounding R, bool Scaled>
inline int16_t narrowElement16s(float x, float factor) {
  return roundSaturate<int16_t, R>(Scaled ? x * factor : x);
}

}  // namespace ZVKS_NS
