/* divide.h: variant bodies, middle layers, kernels and parallel wrappers of the divisions.
 *
 * Kernels check nothing and write every element. A division kernel returns nonzero when it met a zero divisor (a
 * zero element, for the reverse division); a wrapper runs its kernel under the parallel split and returns the
 * number of parts that met one. Kernel scale ranges: 32-bit -62 to 32, 16-bit -30 to 15, by a constant -30 to 15.
 * The first source holds the divisors, the second the dividends; the destination may be the dividends. */
#ifndef ZVKS_DIVIDE_DIVIDE_H
#define ZVKS_DIVIDE_DIVIDE_H

#include <stdint.h>

#include "common/variant.h"

ZVKS_DECLARE(ZvksStatus, zvksDiv_32s_Sfs,
             (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(int, ownzvksDiv_32s,
             (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(int, ownzvksDiv_32s_omp,
             (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor));

ZVKS_DECLARE(ZvksStatus, zvksDiv_16s_Sfs,
             (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksDivInplace_16s_Sfs, (const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor));
ZVKS_DECLARE(int, ownzvksDiv_16s,
             (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(int, ownzvksDiv_16s_omp,
             (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor));

/* Division by a constant: the body checks the vector, the middle layer the constant and the scale cases. */
ZVKS_DECLARE(ZvksStatus, zvksDivCInplace_16s_Sfs, (int16_t val, int16_t* pSrcDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, ownzvksDivCInplace_16s_Sfs,
             (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksDivC_16s, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksDivC_16s_omp, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor));

/* Reverse division: the constant (1 to 65535 for the kernel) divided by each element. */
ZVKS_DECLARE(ZvksStatus, zvksDivCRevInplace_16u, (uint16_t val, uint16_t* pSrcDst, int len));
ZVKS_DECLARE(ZvksStatus, ownzvksDivCRevInplace_16u, (const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int len));
ZVKS_DECLARE(int, ownzvksDivCRev_16u, (const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int len));
ZVKS_DECLARE(int, ownzvksDivCRev_16u_omp, (const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int len));

#endif
