/* zvks/arith.h: integer vector arithmetic.
 *
 * Element-wise add, subtract, multiply, absolute value and shifts of 16-bit and 32-bit signed vectors. Every _Sfs
 * primitive computes the exact result of each element, multiplies it by 2^-scaleFactor, rounds to nearest with
 * ties to even and saturates to the destination type; a negative scale factor shifts left with saturation. Every
 * scale factor is legal, INT_MIN and INT_MAX included (zvksMulInplace_32s_Sfs states its one departure). Results
 * are the same for every length, address and processor level.
 *
 * Checks, each returning at once and before anything is written: any null pointer gives zvksStsNullPointerErr,
 * then len < 1 gives zvksStsLengthErr, then (shifts only) a negative count gives zvksStsNegativeShiftErr.
 * Otherwise the whole output is written and zvksStsOk returned.
 *
 * Any pointer may have any alignment. A destination may be the same array as a source of the same element type
 * (element i of every source is read before element i of the destination is written); partly overlapping arrays
 * have no defined result.
 */
#ifndef ZVKS_ARITH_PUBLIC_H
#define ZVKS_ARITH_PUBLIC_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* pDst[i] = sat16(pSrc2[i] - pSrc1[i]): the second source minus the first. */
ZvksStatus zvksSub_16s(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len);

/* pDst[i] = scaled(pSrc1[i] + pSrc2[i]). */
ZvksStatus zvksAdd_16s_Sfs(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor);
/* pDst[i] = scaled(pSrc2[i] - pSrc1[i]): the second source minus the first. */
ZvksStatus zvksSub_16s_Sfs(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor);
/* pSrcDst[i] = scaled(pSrcDst[i] + pSrc[i]). */
ZvksStatus zvksAddInplace_16s_Sfs(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor);
/* pSrcDst[i] = scaled(pSrcDst[i] - pSrc[i]). */
ZvksStatus zvksSubInplace_16s_Sfs(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor);

/* pDst[i] = |pSrc[i]|, with -32768 giving 32767. */
ZvksStatus zvksAbs_16s(const int16_t* pSrc, int16_t* pDst, int len);

/* pDst[i] = scaled(pSrc1[i] * pSrc2[i]). */
ZvksStatus zvksMul_16s_Sfs(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor);
/* pSrcDst[i] = scaled(pSrc[i] * pSrcDst[i]). */
ZvksStatus zvksMulInplace_16s_Sfs(const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor);
/* pDst[i] = sat16(pSrc1[i] * pSrc2[i]), the same as zvksMul_16s_Sfs at scale factor 0. */
ZvksStatus zvksMul_16s(const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len);

/* pDst[i] = scaled(pSrc[i] + val). */
ZvksStatus zvksAddC_16s_Sfs(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor);
/* pDst[i] = scaled(pSrc[i] * val). */
ZvksStatus zvksMulC_16s_Sfs(const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor);
/* pSrcDst[i] = scaled(pSrcDst[i] * val). With val = 1 at scale factor 0 nothing is written. */
ZvksStatus zvksMulCInplace_16s_Sfs(int16_t val, int16_t* pSrcDst, int len, int scaleFactor);

/* pDst[i] = scaled(pSrc1[i] * pSrc2[i]) into 32 bits; the product is exact, so scale factor 0 never saturates. */
ZvksStatus zvksMul_16s32s_Sfs(const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len, int scaleFactor);

/* pDst[i] = scaled(pSrc1[i] + pSrc2[i]), from the exact 33-bit sum. */
ZvksStatus zvksAdd_32s_Sfs(const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor);
/* pSrcDst[i] = scaled(pSrcDst[i] + pSrc[i]). */
ZvksStatus zvksAddInplace_32s_Sfs(const int32_t* pSrc, int32_t* pSrcDst, int len, int scaleFactor);

/* pDst[i] = scaled(pSrc[i] * val), from the exact 64-bit product. */
ZvksStatus zvksMulC_32s_Sfs(const int32_t* pSrc, int32_t val, int32_t* pDst, int len, int scaleFactor);
/* pSrcDst[i] = scaled(pSrcDst[i] * val). With val = 1 at scale factor 0 nothing is written. */
ZvksStatus zvksMulCInplace_32s_Sfs(int32_t val, int32_t* pSrcDst, int len, int scaleFactor);

/* pSrcDst[i] = scaled(pSrc[i] * pSrcDst[i]). Scale factor 0, negative scale factors and every product of at most
 * 53 significant bits give the exact rule. Otherwise (scale factors from 23 up with large products) the product is
 * first rounded to double precision, so a result can be one unit off the exact rule: 2147483647 * (2^22 + 1) at
 * scale factor 23 gives 2^30 + 256. Rounds to nearest whatever rounding mode the caller has set, and leaves that
 * mode as it found it. */
ZvksStatus zvksMulInplace_32s_Sfs(const int32_t* pSrc, int32_t* pSrcDst, int len, int scaleFactor);

/* Arithmetic right shifts (toward minus infinity). A shift of the element width or more gives -1 for negative
 * elements and 0 for the others; shift 0 leaves the data (zvksRShiftC_16s copies it). */
ZvksStatus zvksRShiftCInplace_32s(int shift, int32_t* pSrcDst, int len);
ZvksStatus zvksRShiftCInplace_16s(int shift, int16_t* pSrcDst, int len);
ZvksStatus zvksRShiftC_16s(const int16_t* pSrc, int shift, int16_t* pDst, int len);
/* Left shift keeping the low 16 bits, without saturation (0x4000 << 1 = -32768); a shift above 15 gives 0. */
ZvksStatus zvksLShiftCInplace_16s(int shift, int16_t* pSrcDst, int len);

#ifdef __cplusplus
}
#endif

#endif
