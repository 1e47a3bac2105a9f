/* element_types.h: the magnitude kernels of the element types that no public primitive offers.
 *
 * Each writes sqrt(re^2 + im^2) of every element, interleaved or split, without checks (valid pointers, a count of
 * at least 1); the squares are not rescaled. Single-precision results of normal finite sums come from the
 * reciprocal-square-root estimate refined by one Newton step; zero, subnormal, infinite and NaN sums get the exact
 * root (+inf for an infinite sum). */
#ifndef ZVKS_MAGNITUDE_ELEMENT_TYPES_H
#define ZVKS_MAGNITUDE_ELEMENT_TYPES_H

#include <stdint.h>

#include "common/variant.h"

/* Groups of eight from the destination's 16-byte boundary go exact together when one sum is out of reach. */
ZVKS_DECLARE(void, ownzvksMagn_32fc32f, (const Zvks32fc* pSrc, float* pDst, int len));
ZVKS_DECLARE(void, ownzvksMagn_32f, (const float* pSrcRe, const float* pSrcIm, float* pDst, int len));
/* Double precision, exact root. */
ZVKS_DECLARE(void, ownzvksMagn_64fc64f, (const Zvks64fc* pSrc, double* pDst, int len));
ZVKS_DECLARE(void, ownzvksMagn_64f, (const double* pSrcRe, const double* pSrcIm, double* pDst, int len));
/* The exact integer sum rounded to single precision, then the refined estimate; (0, 0) gives 0. */
ZVKS_DECLARE(void, ownzvksMagn_16sc32f, (const Zvks16sc* pSrc, float* pDst, int len));
/* The double-precision root times 2^-s, rounded to nearest, saturated to 2147483647, in round-to-nearest whatever
 * the caller's mode (which comes back as it was). */
ZVKS_DECLARE(void, ownzvksMagn_32sc32s_Sfs, (const Zvks32sc* pSrc, int32_t* pDst, int len, int scaleFactor));

#endif
