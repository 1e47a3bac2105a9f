/* zvks/divide.h: element-wise, by-constant and reverse division of integer vectors. */
#ifndef ZVKS_DIVIDE_PUBLIC_H
#define ZVKS_DIVIDE_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* pDst[i] = pSrc2[i] / pSrc1[i] * 2^-scaleFactor, computed in double precision (one division of the exact scaled
 * dividend), rounded to nearest with ties to even and saturated; exact from scale factor -21 up. A zero divisor
 * gives 0 for a zero dividend and otherwise the saturation value of the dividend's sign. Returns
 * zvksStsNullPointerErr for a null pointer and zvksStsLengthErr for len below 1, writing nothing; otherwise
 * zvksStsDivideByZeroWarn when any divisor was zero, after writing every element, else zvksStsOk. */
ZvksStatus zvksDiv_32s_Sfs(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor);

/* The same for 16-bit elements: pDst[i] = pSrc2[i] / pSrc1[i] * 2^-scaleFactor rounded to nearest, ties to even,
 * and saturated, with the same zero-divisor values, errors and warning. The base level gives the exactly rounded
 * quotient; the upper levels may round a quotient within 2^-20 of a half to the other neighbour. */
ZvksStatus zvksDiv_16s_Sfs(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor);

/* zvksDiv_16s_Sfs with pSrcDst as dividend and destination; pSrc (the divisors) is left as it was. */
ZvksStatus zvksDivInplace_16s_Sfs(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor);

/* pSrcDst[i] = pSrcDst[i] * (2^-scaleFactor / val): the single-precision product with the once-rounded factor,
 * rounded to nearest with ties to even and saturated (so at times one off the exact quotient). Below scale factor
 * -30 every nonzero element saturates by the sign of its quotient; above 15 every element becomes 0. Returns
 * zvksStsNullPointerErr, zvksStsLengthErr (len below 1) and zvksStsDivisorZeroErr (val 0), in that order, writing
 * nothing; otherwise zvksStsOk. */
ZvksStatus zvksDivCInplace_16s_Sfs(int16_t val, int16_t* pSrcDst, int len, int scaleFactor);

/* pSrcDst[i] = val / pSrcDst[i] rounded to nearest; an element 0 becomes 65535 (0 when val is 0 too, as every
 * element does then). A quotient exactly halfway between two integers may round either way where the element sits
 * inside a block of eight aligned to 16 bytes; 65535 / 2 gives 32768 everywhere. Returns zvksStsNullPointerErr and
 * zvksStsLengthErr, writing nothing; otherwise zvksStsDivideByZeroWarn when an element was 0, else zvksStsOk. */
ZvksStatus zvksDivCRevInplace_16u(uint16_t val, uint16_t* pSrcDst, int len);

#ifdef __cplusplus
}
#endif

#endif
