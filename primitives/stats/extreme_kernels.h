/* stats/extreme_kernels.h: minimum, maximum and magnitude kernels of further element types.
 *
 * Nothing calls them and none checks its arguments: pointers are valid and len is at least 1. Index results are
 * the 0-based position of the first occurrence, stored after the value.
 *
 * The floating-point folds follow the packed minimum and maximum rule: the running value survives only when it is
 * strictly smaller (minimum) or greater (maximum) than the new one; on equality, and when either is a NaN, the new
 * value takes its place. So a NaN does not stay in a lane, and the sign of a zero result follows the order of the
 * lanes, which for some kernels depends on the address of the source.
 *
 * The magnitude of a signed integer saturates: |-32768| counts as 32767 and |-2147483648| as 2147483647.
 */
#ifndef ZVKS_STATS_EXTREME_KERNELS_H
#define ZVKS_STATS_EXTREME_KERNELS_H

#include <stdint.h>

#include "common/variant.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Minimum and maximum together: four float lanes folded in rounds of eight, the rest into lane 0. */
ZVKS_DECLARE(void, ownzvksMinMax_32f, (const float* pSrc, int len, float* pMin, float* pMax));
/* Two double lanes folded in rounds of four, the rest into lane 0. */
ZVKS_DECLARE(void, ownzvksMinMax_64f, (const double* pSrc, int len, double* pMin, double* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_8u, (const uint8_t* pSrc, int len, uint8_t* pMin, uint8_t* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_16u, (const uint16_t* pSrc, int len, uint16_t* pMin, uint16_t* pMax));
/* The second copy of the minimum-and-maximum kernels at level n8 (the same results as the first). */
ZVKS_DECLARE(void, ownzvksMinMax_32f_Alt, (const float* pSrc, int len, float* pMin, float* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_64f_Alt, (const double* pSrc, int len, double* pMin, double* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_8u_Alt, (const uint8_t* pSrc, int len, uint8_t* pMin, uint8_t* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_16u_Alt, (const uint16_t* pSrc, int len, uint16_t* pMin, uint16_t* pMax));
ZVKS_DECLARE(void, ownzvksMinMax_32s_Alt, (const int32_t* pSrc, int len, int32_t* pMin, int32_t* pMax));

/* The largest element; the lanes and the order of folds follow the address of the source. */
ZVKS_DECLARE(void, ownzvksMax_64f, (const double* pSrc, int64_t len, double* pMax));
ZVKS_DECLARE(void, ownzvksMax_32f, (const float* pSrc, int64_t len, float* pMax));

/* 32-bit signed minimum, maximum, and maximum with its index. */
ZVKS_DECLARE(void, ownzvksMin_32s_Kernel, (const int32_t* pSrc, int len, int32_t* pMin));
ZVKS_DECLARE(void, ownzvksMax_32s_Kernel, (const int32_t* pSrc, int len, int32_t* pMax));
ZVKS_DECLARE(void, ownzvksMaxIndex_32s, (const int32_t* pSrc, int len, int32_t* pMax, int32_t* pIndx));

/* The smallest and largest saturated magnitudes. */
ZVKS_DECLARE(void, ownzvksMinAbs_16s, (const int16_t* pSrc, int len, int16_t* pMinAbs));
ZVKS_DECLARE(void, ownzvksMaxAbs_16s, (const int16_t* pSrc, int len, int16_t* pMaxAbs));
ZVKS_DECLARE(void, ownzvksMinAbs_32s, (const int32_t* pSrc, int len, int32_t* pMinAbs));
ZVKS_DECLARE(void, ownzvksMaxAbs_32s, (const int32_t* pSrc, int len, int32_t* pMaxAbs));
/* The same with the position of the first element of that magnitude (either sign; -32768 has magnitude 32767). */
ZVKS_DECLARE(void, ownzvksMinAbsIndex_16s, (const int16_t* pSrc, int len, int16_t* pMinAbs, int32_t* pIndx));
ZVKS_DECLARE(void, ownzvksMaxAbsIndex_16s, (const int16_t* pSrc, int len, int16_t* pMaxAbs, int32_t* pIndx));

#ifdef __cplusplus
}
#endif

#endif
