/* zvks/magnitude.h: magnitudes of 16-bit complex values, split or interleaved. */
#ifndef ZVKS_MAGNITUDE_PUBLIC_H
#define ZVKS_MAGNITUDE_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* pDst[i] = min(32767, sqrt(re^2 + im^2) * 2^-scaleFactor rounded to nearest, ties to even), the exactly rounded
 * magnitude, for every scale factor, with re = pSrcRe[i] and im = pSrcIm[i]. Returns zvksStsNullPointerErr for a
 * null pointer (tested first) and zvksStsLengthErr for len below 1, writing nothing; otherwise zvksStsOk. */
ZvksStatus zvksMagn_16s_Sfs(const int16_t* pSrcRe, const int16_t* pSrcIm, int16_t* pDst, int len, int scaleFactor);

/* The same for len interleaved pairs: pDst[i] = |pSrc[i]| scaled, rounded and saturated as above. */
ZvksStatus zvksMagn_16sc16s_Sfs(const Zvks16sc* pSrc, int16_t* pDst, int len, int scaleFactor);

#ifdef __cplusplus
}
#endif

#endif
