/* sqrt.h: the variant bodies, kernels and parallel wrappers of the 32-bit to 16-bit square root. */
#ifndef ZVKS_SQRT_SQRT_H
#define ZVKS_SQRT_SQRT_H

#include <stdint.h>

#include "common/variant.h"

/* The public primitive's variant bodies (zvks/sqrt.h). */
ZVKS_DECLARE(ZvksStatus, zvksSqrt_32s16s_Sfs, (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor));

/* Kernel, scale factor -14 to 16, no checks: the rounded roots (0 for a negative element); nonzero when any
 * element was negative. */
ZVKS_DECLARE(int, ownzvksSqrt_32s16s, (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor));
/* The kernel under the parallel split; nonzero when any part met a negative element. */
ZVKS_DECLARE(int, ownzvksSqrt_32s16s_omp, (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor));

#endif
