/* element_types.h: the square-root kernels of the element types that no public primitive offers.
 *
 * Kernels check nothing: pointers are valid and the count is at least 1. Integer results are the exact root times
 * 2^-s, rounded to nearest (ties to even) and saturated; a negative element gives 0 and makes the result nonzero.
 * pDst may equal pSrc. */
#ifndef ZVKS_SQRT_ELEMENT_TYPES_H
#define ZVKS_SQRT_ELEMENT_TYPES_H

#include <stdint.h>

#include "common/variant.h"

/* Signed 16-bit roots, scale factor -15 to 8, saturated to 32767. The driver runs one block routine, chosen by
 * the scale factor, on blocks of eight, and the partial-block routine on the head to the destination's 16-byte
 * boundary and on the tail. A block routine returns bit k set when element k of its block was negative. */
typedef int (*ZvksSqrt16sBlock)(const int16_t* pSrc, int16_t* pDst, int scaleFactor);
ZVKS_DECLARE(int, ownzvksSqrt_16s_Sfs, (const int16_t* pSrc, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(int, ownzvksSqrt_16s_Sfs0, (const int16_t* pSrc, int16_t* pDst, int scaleFactor));
ZVKS_DECLARE(int, ownzvksSqrt_16s_Sfs1, (const int16_t* pSrc, int16_t* pDst, int scaleFactor));
ZVKS_DECLARE(int, ownzvksSqrt_16s_SfsPos, (const int16_t* pSrc, int16_t* pDst, int scaleFactor));
ZVKS_DECLARE(int, ownzvksSqrt_16s_SfsNeg, (const int16_t* pSrc, int16_t* pDst, int scaleFactor));
ZVKS_DECLARE(int, ownzvksSqrt_16s_SfsNegLarge, (const int16_t* pSrc, int16_t* pDst, int scaleFactor));
ZVKS_DECLARE(int, ownzvksSqrt_16s_SfsNegSat, (const int16_t* pSrc, int16_t* pDst, int scaleFactor));
/* count (1 to 7) elements through `block`, the other lanes filled with copies; only count results are stored. */
ZVKS_DECLARE(int, ownzvksSqrt_16s_Partial,
             (const int16_t* pSrc, int16_t* pDst, int count, int scaleFactor, ZvksSqrt16sBlock block));

/* Unsigned 16-bit roots at any scale factor, saturated to 65535 (two names, one body). */
ZVKS_DECLARE(void, ownzvksSqrt_16u_Sfs, (const uint16_t* pSrc, uint16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksSqrt_16u, (const uint16_t* pSrc, uint16_t* pDst, int len, int scaleFactor));
/* pDst[i] = pTable[pSrc[i]] (two names, one body). */
ZVKS_DECLARE(void, ownzvksLookup_8u, (const uint8_t* pSrc, uint8_t* pDst, int len, const uint8_t* pTable));
ZVKS_DECLARE(void, ownzvksTableLookup_8u, (const uint8_t* pSrc, uint8_t* pDst, int len, const uint8_t* pTable));
/* Signed 64-bit roots into 16 bits, scale factor up to 32 (every negative one served). */
ZVKS_DECLARE(int, ownzvksSqrt_64s16s, (const int64_t* pSrc, int16_t* pDst, int len, int scaleFactor));

/* Principal roots of complex 16-bit elements, both parts rounded to nearest: without scale factor from the rounded
 * modulus and rounded half-sums; with one, in double precision, as roots of both half-sums (scale factor -512 to
 * 510; HalfSum and Sfs are one body) or as a root and a quotient (Quotient and Sfs_Div are one body). */
ZVKS_DECLARE(void, ownzvksSqrt_16sc, (const Zvks16sc* pSrc, Zvks16sc* pDst, int len));
ZVKS_DECLARE(void, ownzvksSqrt_16sc_Sfs_HalfSum, (const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksSqrt_16sc_Sfs, (const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksSqrt_16sc_Sfs_Quotient, (const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksSqrt_16sc_Sfs_Div, (const Zvks16sc* pSrc, Zvks16sc* pDst, int len, int scaleFactor));

/* Floating-point roots. The real kernels return nonzero when an element is below zero (not -0, not a NaN); a
 * block of ordinary values carries the estimate's refined root (single precision within 6 ulp, double within 4),
 * every other element the correctly rounded root. The single-precision kernel masks the exceptions for its
 * duration; both give the caller back its control bits and its invalid and divide-by-zero flags as they were. */
ZVKS_DECLARE(int, ownzvksSqrt_32f, (const float* pSrc, float* pDst, int len));
ZVKS_DECLARE(int, ownzvksSqrt_64f, (const double* pSrc, double* pDst, int len));
/* Principal complex roots; the real part is never negative. Elements outside the reach of the estimates (a
 * squared half-modulus that is zero, subnormal, infinite or NaN in single precision) take exact
 * double-precision operations, so that tiny and huge elements get their roots. */
ZVKS_DECLARE(void, ownzvksSqrt_32fc, (const Zvks32fc* pSrc, Zvks32fc* pDst, int len));
ZVKS_DECLARE(void, ownzvksSqrt_64fc, (const Zvks64fc* pSrc, Zvks64fc* pDst, int len));

#endif
