/* stats/sum_kernels.h: sum kernels of complex 16-bit, double and single-precision vectors.
 *
 * Nothing calls them and none checks its arguments: pointers are valid and counts at least 1. The floating-point
 * sums add in a fixed pattern of lanes, so their rounding (and, where said, their dependence on the address of
 * the source) is part of the result.
 */
#ifndef ZVKS_STATS_SUM_KERNELS_H
#define ZVKS_STATS_SUM_KERNELS_H

#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The exact sums of the real parts and of the imaginary parts. */
ZVKS_DECLARE(void, ownzvksSum_16sc64fc, (const Zvks16sc* pSrc, Zvks64fc* pSum, int len));
/* Each part of *pValue scaled like ownzvksScale_64f32s_Sfs: times 2^-scaleFactor, rounded to nearest, saturated;
 * a zero part gives 0 at every scale. */
ZVKS_DECLARE(void, ownzvksScale_64fc32sc_Sfs, (const Zvks64fc* pValue, Zvks32sc* pDst, int scaleFactor));

/* Four pairs of double lanes; the first element goes alone into lane 0 when the address has bit 3 set. */
ZVKS_DECLARE(void, ownzvksSum_64f, (const double* pSrc, int len, double* pSum));
/* Pairs of lanes per element; an address with bit 3 set shifts the pairing by one double. */
ZVKS_DECLARE(void, ownzvksSum_64fc, (const Zvks64fc* pSrc, int len, Zvks64fc* pSum));

/* Every float widened to double before it is added, in four pairs of lanes. */
ZVKS_DECLARE(void, ownzvksSum_32f64f_Widen, (const float* pSrc, int64_t len, double* pSum));
ZVKS_DECLARE(void, ownzvksSum_32fc64fc_Widen, (const Zvks32fc* pSrc, int64_t len, Zvks64fc* pSum));

/* Blocks of up to 32768 floats summed in single precision, then widened and added into two double lanes. */
ZVKS_DECLARE(void, ownzvksSum_32f64f_Blocks, (const float* pSrc, int len, double* pSum));
ZVKS_DECLARE(void, ownzvksSum_32fc64fc_Blocks, (const Zvks32fc* pSrc, int len, Zvks64fc* pSum));

/* The block routines: `count` floats from *pPosition, which moves past them, summed in sixteen float lanes; the two
 * partial sums (even and odd positions of the block) go to pPair[0] and pPair[1]. */
ZVKS_DECLARE(void, ownzvksSumBlock_32f, (const float** pPosition, int count, float* pPair));
ZVKS_DECLARE(void, ownzvksSumBlock_32f_Unaligned, (const float** pPosition, int count, float* pPair));

#ifdef __cplusplus
}
#endif

#endif
