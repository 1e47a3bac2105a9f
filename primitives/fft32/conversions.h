/* conversions.h: the conversion kernels of the data-type conversion family that the float path wraps. Valid C.
 * They test nothing; their wrappers in this family check the pointers and the count. */
#ifndef ZVKS_FFT32_CONVERSIONS_H
#define ZVKS_FFT32_CONVERSIONS_H

#include <stdint.h>

#include "common/variant.h"

/* dst[i] = src[i] as a float (exact). Slot 5 has no copy. */
ZVKS_DECLARE(void, ownzvksConvert_16s32f, (const int16_t* pSrc, float* pDst, int len));
/* Each value times 2^-scale, truncated (roundMode 0) or rounded to nearest even (other), saturated to int16. */
ZVKS_DECLARE(void, ownzvksConvert_32f16s_Sfs, (const float* pSrc, int16_t* pDst, int len, int roundMode, int scale));
/* Each value times 2^-scale, halves away from zero under rounding toward zero, saturated to int16. */
ZVKS_DECLARE(void, ownzvksConvert_32f16s_SfsAway, (const float* pSrc, int16_t* pDst, int len, int scale));

#endif
