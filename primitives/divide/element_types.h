/* element_types.h: the division kernels of the element types that no public primitive offers.
 *
 * Kernels check nothing: pointers are valid, the count is at least 1. The first source holds the divisors, the
 * second the dividends; a destination may be either source array. A scaled result is the quotient times 2^-s,
 * rounded to nearest (ties to even) and saturated; a kernel that reports zero divisors returns nonzero when it met
 * one. Where a kernel's grouping decides the last bits (estimates, shared divisions), the grouping is part of its
 * contract and is kept; operands beyond the reach of an estimate or a shared division are divided exactly. */
#ifndef ZVKS_DIVIDE_ELEMENT_TYPES_H
#define ZVKS_DIVIDE_ELEMENT_TYPES_H

#include <stdint.h>

#include "common/variant.h"

/* Complex 16-bit data by a complex constant (not 0), any scale factor. */
ZVKS_DECLARE(void, ownzvksDivC_16sc, (const Zvks16sc* pSrc, Zvks16sc val, Zvks16sc* pDst, int len, int scaleFactor));
/* Complex 16-bit division; a zero divisor gives 0 + 0i. Scale factor -1023 to 1022. */
ZVKS_DECLARE(int, ownzvksDiv_16sc,
             (const Zvks16sc* pSrc1, const Zvks16sc* pSrc2, Zvks16sc* pDst, int len, int scaleFactor));
/* 32-bit dividends by 16-bit divisors into 16-bit results; a zero divisor saturates by the dividend's sign. Scale
 * factor -1023 to 1022. The base design shares one division between two elements of a group of four from the
 * destination's 8-byte boundary; the n8 design does so in groups of eight from its 4-byte boundary. */
ZVKS_DECLARE(int, ownzvksDiv_32s16s,
             (const int16_t* pSrc1, const int32_t* pSrc2, int16_t* pDst, int len, int scaleFactor));
/* Unsigned 8-bit division; a zero divisor gives 0 (zero dividend) or 255. Any scale factor. */
ZVKS_DECLARE(int, ownzvksDiv_8u, (const uint8_t* pSrc1, const uint8_t* pSrc2, uint8_t* pDst, int len, int scaleFactor));
/* Unsigned 8-bit data by a constant (not 0), any scale factor. */
ZVKS_DECLARE(void, ownzvksDivC_8u, (const uint8_t* pSrc, uint8_t val, uint8_t* pDst, int len, int scaleFactor));

/* Single precision. A zero divisor gives +inf or -inf by the dividend's sign and a quiet NaN for a zero or NaN
 * dividend; the result is 1 when one was met. Quotients of operands from 2^-62 to below 2^63 come from the
 * reciprocal estimate and one second-order correction, within 4 ulp; all others are correctly rounded. */
ZVKS_DECLARE(int, ownzvksDiv_32f, (const float* pSrc1, const float* pSrc2, float* pDst, int len));
/* One step of 1 to 4 elements of ownzvksDiv_32f and ownzvksDivCRev_32f: exact when a divisor is zero. */
ZVKS_DECLARE(int, ownzvksDiv_32f_Quad, (const float* pSrc1, const float* pSrc2, float* pDst, int count));
/* *pVal divided by every element. */
ZVKS_DECLARE(int, ownzvksDivCRev_32f, (const float* pSrc, const float* pVal, float* pDst, int len));
/* Complex single precision by the squared magnitude's refined reciprocal; a zero squared magnitude gives NaN parts.
 * Returns the OR of the four-lane masks of the groups that held one. */
ZVKS_DECLARE(int, ownzvksDiv_32fc, (const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, Zvks32fc* pDst, int len));
/* One group of 1 to 4 complex elements of ownzvksDiv_32fc; returns its zero-lane mask. */
ZVKS_DECLARE(int, ownzvksDiv_32fc_Quad, (const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, Zvks32fc* pDst, int count));
/* As ownzvksDiv_32f with its own grouping and special values (0x7FBFFFFF for 0 / 0); the invalid-operation and
 * divide-by-zero flags come back as they were on entry, every other bit of the control word as the call left it. */
ZVKS_DECLARE(int, ownzvksDiv_32f_KeepFlags, (const float* pSrc1, const float* pSrc2, float* pDst, int len));
/* Complex single precision; a zero squared magnitude gives NaN parts and nonzero. When it raised the invalid flag,
 * that flag is cleared again on exit; the control bits stay as the caller set them. */
ZVKS_DECLARE(int, ownzvksDiv_32fc_KeepFlags, (const Zvks32fc* pSrc1, const Zvks32fc* pSrc2, Zvks32fc* pDst, int len));

/* Double precision: one division for a group of divisors, quotients within 10 ulp; groups with a zero divisor,
 * or whose partial products are not normal, divide element by element. */
ZVKS_DECLARE(int, ownzvksDiv_64f, (const double* pSrc1, const double* pSrc2, double* pDst, int len));
ZVKS_DECLARE(int, ownzvksDiv_64f_Scalar, (const double* pSrc1, const double* pSrc2, double* pDst, int len));
ZVKS_DECLARE(int, ownzvksDiv_64fc, (const Zvks64fc* pSrc1, const Zvks64fc* pSrc2, Zvks64fc* pDst, int len));
ZVKS_DECLARE(int, ownzvksDiv_64fc_Scalar, (const Zvks64fc* pSrc1, const Zvks64fc* pSrc2, Zvks64fc* pDst, int len));

#endif
