/* element_types.h: the logarithm kernels of the element types that no public primitive offers.
 *
 * Each takes n elements (0 or less does nothing) and returns a flag word: 0, or 2 (4) when the first element that
 * is 0 or less is 0 (negative); for floating-point data 2 marks +0 and 4 a set sign bit. Single-precision kernels
 * follow the single-precision method of the 16-bit logarithm, with four-element steps and, from 32 elements at
 * suitable addresses, eight-element steps that share one division between elements i and i + 4; pWork (16-byte
 * aligned) holds the eight-element steps' intermediate values: 4 * n bytes out of place, 8 * n in place, after a
 * 32-byte header of four copies of K and four of K * ln 2 in the kernels that scale. An out-of-place source must
 * not overlap its destination.
 * Integer results: ln(x) * K rounded to nearest and saturated (32-bit results within +-2147483520); 0 or less
 * gives the type's lowest value. Floating-point results: +0 gives -inf, a set sign bit the NaN 0xffc00000 (a
 * 0xfff8000000000000 in double precision), +inf gives +inf, a NaN a quiet NaN, subnormal numbers their logarithm. */
#ifndef ZVKS_LOGARITHM_ELEMENT_TYPES_H
#define ZVKS_LOGARITHM_ELEMENT_TYPES_H

#include <stdint.h>

#include "common/variant.h"

ZVKS_DECLARE(int, ownzvksLn_32f, (const float* pSrc, float* pDst, int64_t n, float* pWork));
ZVKS_DECLARE(int, ownzvksLnInplace_32f, (float* pSrcDst, int64_t n, float* pWork));
/* K read through pK; 2^-s from ownzvksScaleMultiplier_32f. */
ZVKS_DECLARE(int, ownzvksLn_32s_Sfs, (const int32_t* pSrc, int32_t* pDst, int64_t n, const float* pK, float* pWork));
ZVKS_DECLARE(int, ownzvksLnInplace_32s_Sfs, (int32_t * pSrcDst, int64_t n, const float* pK, float* pWork));
/* K = 2^-s. */
ZVKS_DECLARE(int, ownzvksLn_16s_Sfs, (const int16_t* pSrc, int16_t* pDst, int64_t n, int scaleFactor, float* pWork));
ZVKS_DECLARE(int, ownzvksLnInplace_16s_Sfs, (int16_t * pSrcDst, int64_t n, int scaleFactor, float* pWork));
/* Stores the bit pattern 0x3f800000 - s * 2^23 (wrap-around), which is 2^-s for s from -127 to 126. */
ZVKS_DECLARE(void, ownzvksScaleMultiplier_32f, (int scaleFactor, float* pK));

/* Double-precision logarithms from a table of 65 reciprocals and a degree-7 polynomial, near full precision. */
ZVKS_DECLARE(int, ownzvksLn_64f, (const double* pSrc, double* pDst, int64_t n));
ZVKS_DECLARE(int, ownzvksLn_64f32f, (const double* pSrc, float* pDst, int64_t n));

#endif
