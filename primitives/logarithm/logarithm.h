/* logarithm.h: the variant bodies and kernels of the natural logarithm. */
#ifndef ZVKS_LOGARITHM_LOGARITHM_H
#define ZVKS_LOGARITHM_LOGARITHM_H

#include <stdint.h>

#include "common/variant.h"

ZVKS_DECLARE(ZvksStatus, zvksLn_32s16s_Sfs, (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor));

/* Kernel of one block of 1 to 256 elements at scale factor -14 to -1, no checks: every element's scaled logarithm
 * (-32768 for 0 or less). pWork is a 16-byte aligned area of at least 32 + 4 * len bytes. Returns 0, or 2 (4) when
 * the block's first element of 0 or less is 0 (negative). */
ZVKS_DECLARE(int, ownzvksLn_32s16s_SfsNeg,
             (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor, float* pWork));

#endif
