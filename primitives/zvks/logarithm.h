/* zvks/logarithm.h: natural logarithm of 32-bit integers into 16-bit values. */
#ifndef ZVKS_LOGARITHM_PUBLIC_H
#define ZVKS_LOGARITHM_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* pDst[i] = ln(pSrc[i]) * 2^-scaleFactor as a 16-bit integer, saturated, for every element of 1 or more; an element
 * of 0 or less gives -32768. From scale factor -14 to -1 the value comes from a single-precision evaluation (within
 * 0.51 of the true value at -10); an element's last unit can depend on its neighbour four places away inside a
 * 16-byte aligned group of eight. Below -14 the results are exactly rounded. From 0 up, ln(x) is rounded to an
 * integer first and that integer is shifted right by the scale factor. pDst must not overlap pSrc. Returns
 * zvksStsNullPointerErr (tested first) and zvksStsLengthErr for len below 1, writing nothing; otherwise
 * zvksStsLnZeroWarn or zvksStsLnNegativeWarn when the first element of 0 or less is 0 or negative, else zvksStsOk. */
ZvksStatus zvksLn_32s16s_Sfs(const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor);

#ifdef __cplusplus
}
#endif

#endif
