/* magnitude.h: variant bodies, middle layers, kernels and parallel wrappers of the 16-bit magnitudes.
 *
 * A middle layer takes every scale factor and writes every element, without checks; a kernel takes only the scale
 * factors -14 to 15. Neither returns anything. A wrapper runs its middle layer under the parallel split. */
#ifndef ZVKS_MAGNITUDE_MAGNITUDE_H
#define ZVKS_MAGNITUDE_MAGNITUDE_H

#include <stdint.h>

#include "common/variant.h"

ZVKS_DECLARE(ZvksStatus, zvksMagn_16s_Sfs,
             (const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMagn_16s_Sfs,
             (const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMagn_16s_Sfs_Kernel,
             (const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMagn_16s_Sfs_omp,
             (const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst, int len, int scaleFactor));

ZVKS_DECLARE(ZvksStatus, zvksMagn_16sc16s_Sfs, (const Zvks16sc* pSrc, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMagn_16sc16s_Sfs, (const Zvks16sc* pSrc, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMagn_16sc16s_Sfs_Kernel, (const Zvks16sc* pSrc, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMagn_16sc16s_Sfs_omp, (const Zvks16sc* pSrc, int16_t* pDst, int len, int scaleFactor));

#endif
