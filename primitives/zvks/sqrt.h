/* zvks/sqrt.h: square root of 32-bit integers into 16-bit values. */
#ifndef ZVKS_SQRT_PUBLIC_H
#define ZVKS_SQRT_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* pDst[i] = min(32767, sqrt(pSrc[i]) * 2^-scaleFactor rounded to nearest, ties to even), the exactly rounded root,
 * for every scale factor; a negative element gives 0. Returns zvksStsNullPointerErr for a null pointer (tested
 * first) and zvksStsLengthErr for len below 1, writing nothing; otherwise zvksStsSqrtNegativeWarn when any element
 * was negative, after writing every element, else zvksStsOk. */
ZvksStatus zvksSqrt_32s16s_Sfs(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor);

#ifdef __cplusplus
}
#endif

#endif
