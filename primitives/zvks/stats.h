/* zvks/stats.h: sums, dot products, extremes and the threshold.
 *
 * Every primitive returns zvksStsNullPointerErr when a pointer it needs is null, then zvksStsLengthErr for
 * len < 1, and writes nothing on an error. Sources may lie at any address. Saturation is silent.
 */
#ifndef ZVKS_STATS_PUBLIC_H
#define ZVKS_STATS_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* *pSum = the exact sum times 2^-scaleFactor, rounded to nearest with ties to even, saturated to 32 bits. */
ZvksStatus zvksSum_16s32s_Sfs(const int16_t* pSrc, int len, int32_t* pSum, int scaleFactor);
ZvksStatus zvksSum_32s_Sfs(const int32_t* pSrc, int len, int32_t* pSum, int scaleFactor);

/* The exact sum of pSrc1[i] * pSrc2[i], scaled like the sums; scale factors above 31 act as 31 (a dot product of
 * 2^40 gives 512 at scale 40). The sources may be the same vector. */
ZvksStatus zvksDotProd_16s32s_Sfs(const int16_t* pSrc1, const int16_t* pSrc2, int len, int32_t* pDp, int scaleFactor);

/* The dot product of a 16-bit and a 32-bit vector, summed in double precision in a fixed order (exact for up to 128
 * elements), times 2^-scaleFactor (the scale held within -31..93), rounded to nearest with ties to even in any
 * caller rounding mode, saturated to 32 bits. */
ZvksStatus zvksDotProd_16s32s32s_Sfs(const int16_t* pSrc1, const int32_t* pSrc2, int len, int32_t* pDp,
                                     int scaleFactor);

/* The smallest and the largest element; pointers checked in argument order. */
ZvksStatus zvksMinMax_16s(const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax);
ZvksStatus zvksMinMax_32s(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax);
/* The largest element. */
ZvksStatus zvksMax_16s(const int16_t* pSrc, int len, int16_t* pMax);

/* The minimum and, when pIndx is not null, the 0-based index of its first occurrence (the value is stored first).
 * A null pIndx is no error. */
ZvksStatus zvksMinIndex_32s(const int32_t* pSrc, int len, int32_t* pMin, int32_t* pIndx);

/* pSrcDst[i] = min(pSrc[i], pSrcDst[i]) or max(...), signed; every element of pSrcDst is written. */
ZvksStatus zvksMinElem_32s(const int32_t* pSrc, int32_t* pSrcDst, int len);
ZvksStatus zvksMaxElem_32s(const int32_t* pSrc, int32_t* pSrcDst, int len);

/* Every element below `level` becomes `level`; the others stay. Every element is written back. */
ZvksStatus zvksThresholdInplace_16s(int16_t* pSrcDst, int len, int16_t level);

#ifdef __cplusplus
}
#endif

#endif
