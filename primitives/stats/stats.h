/* stats/stats.h: the statistics primitives' variants and the kernels behind them.
 *
 * Valid C: the dispatch table includes it. The public bodies check their arguments (pointers, then the length)
 * and call the kernels of their own level; the kernels check nothing and assume len >= 1.
 */
#ifndef ZVKS_STATS_STATS_H
#define ZVKS_STATS_STATS_H

#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Sums, exact, scaled once by the scale-factor rule. */
ZVKS_DECLARE(ZvksStatus, zvksSum_16s32s_Sfs, (const int16_t* pSrc, int len, int32_t* pSum, int scaleFactor));
ZVKS_DECLARE(int32_t, ownzvksSum_16s32s_Sfs, (const int16_t* pSrc, int len, int scaleFactor));
/* The exact sum as a double (every sum of fewer than 2^31 16-bit values is). */
ZVKS_DECLARE(void, ownzvksSum_16s64f, (const int16_t* pSrc, double* pSum, int len));
/* *pValue * 2^-scaleFactor, the factor built in the exponent field (0 from 1023, infinite from -1024), rounded to
 * nearest and saturated to 32 bits; a zero value gives 0 at every scale. */
ZVKS_DECLARE(int32_t, ownzvksScale_64f32s_Sfs, (const double* pValue, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksSum_32s_Sfs, (const int32_t* pSrc, int len, int32_t* pSum, int scaleFactor));
ZVKS_DECLARE(void, ownzvksSum_32s_Sfs, (const int32_t* pSrc, int len, int32_t* pSum, int scaleFactor));

/* Extremes. */
ZVKS_DECLARE(ZvksStatus, zvksMinMax_16s, (const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_16s, (const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax));
/* The second copy of the 16-bit kernel at level n8 (the same results). */
ZVKS_DECLARE(void, ownzvksMinMax_16s_Alt, (const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax));
ZVKS_DECLARE(ZvksStatus, zvksMinMax_32s, (const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_32s, (const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax));
ZVKS_DECLARE(ZvksStatus, zvksMax_16s, (const int16_t* pSrc, int len, int16_t* pMax));
ZVKS_DECLARE(void, ownzvksMax_16s, (const int16_t* pSrc, int len, int16_t* pMax));

/* pSrcDst[i] = min or max of pSrc[i] and pSrcDst[i]; every element is written. */
ZVKS_DECLARE(ZvksStatus, zvksMinElem_32s, (const int32_t* pSrc, int32_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMinElem_32s, (const int32_t* pSrc, int32_t* pSrcDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksMaxElem_32s, (const int32_t* pSrc, int32_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMaxElem_32s, (const int32_t* pSrc, int32_t* pSrcDst, int len));

/* Dot products. 16s x 16s: exact in 64 bits, scales above 31 act as 31. 16s x 32s: summed in four double lanes in a
 * fixed order (exact up to 128 elements), scaled by 2^-s with s held within -31..93, rounded to nearest. */
ZVKS_DECLARE(ZvksStatus, zvksDotProd_16s32s_Sfs,
             (const int16_t* pSrc1, const int16_t* pSrc2, int len, int32_t* pDp, int scaleFactor));
ZVKS_DECLARE(void, ownzvksDotProd_16s64s_Short,
             (const int16_t* pSrc1, const int16_t* pSrc2, int64_t count, int64_t* pDp));
ZVKS_DECLARE(void, ownzvksDotProd_16s64s_Long,
             (const int16_t* pSrc1, const int16_t* pSrc2, int64_t count, int64_t* pDp));
ZVKS_DECLARE(ZvksStatus, zvksDotProd_16s32s32s_Sfs,
             (const int16_t* pSrc1, const int32_t* pSrc2, int len, int32_t* pDp, int scaleFactor));
ZVKS_DECLARE(void, ownzvksDotProd_16s32s32s_Sfs,
             (const int16_t* pSrc1, const int32_t* pSrc2, int64_t count, int32_t* pDp, const double* pFactor));

/* The minimum and the index of its first occurrence (pIndx may be null). */
ZVKS_DECLARE(ZvksStatus, zvksMinIndex_32s, (const int32_t* pSrc, int len, int32_t* pMin, int32_t* pIndx));
ZVKS_DECLARE(void, ownzvksMinIndex_32s, (const int32_t* pSrc, int len, int32_t* pMin, int32_t* pIndx));
/* Checks its own arguments as the public body does. */
ZVKS_DECLARE(ZvksStatus, ownzvksMin_32s, (const int32_t* pSrc, int len, int32_t* pMin));

/* Threshold: relation 0 raises the elements below the level to it, relation 4 lowers those above it; other
 * relations give zvksStsRelationErr after the pointer and length checks. The kernel's flag: 0 raise, else lower;
 * its level is the low 16 bits of the int; pSrc may equal pDst. */
ZVKS_DECLARE(ZvksStatus, zvksThresholdInplace_16s, (int16_t * pSrcDst, int len, int16_t level));
ZVKS_DECLARE(ZvksStatus, ownzvksThresholdInplace_16s, (int16_t * pSrcDst, int len, int16_t level, int relation));
ZVKS_DECLARE(void, ownzvksThresholdInplace_16s_Kernel,
             (int level, const int16_t* pSrc, int16_t* pDst, int len, int flag));

#ifdef __cplusplus
}
#endif

#endif
