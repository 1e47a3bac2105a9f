/* arith/variants.h: the five processor variants of every public arithmetic primitive. Valid C. */
#ifndef ZVKS_ARITH_VARIANTS_H
#define ZVKS_ARITH_VARIANTS_H

#include <stdint.h>

#include "common/variant.h"

/* Declares the per-level entry points of the arithmetic primitives, so that C and C++ code can
   name each level's copy. Every ZVKS_DECLARE line expands to five prototypes, base_ to e9_, with
   one signature and C linkage. The parameter list sits in its own parentheses so that its commas
   do not split the macro's arguments. Unlike the void shift kernels, these return a ZvksStatus. */
ZVKS_DECLARE(ZvksStatus, zvksSub_16s, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksAdd_16s_Sfs,
             (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksSub_16s_Sfs,
             (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksAddInplace_16s_Sfs, (const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksSubInplace_16s_Sfs, (const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor));

/* -32768 is the one input whose magnitude, 32768, does not fit the int16_t destination. */
ZVKS_DECLARE(ZvksStatus, zvksAbs_16s, (const int16_t* pSrc, int16_t* pDst, int len));

ZVKS_DECLARE(ZvksStatus, zvksMul_16s_Sfs,
             (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksMulInplace_16s_Sfs, (const int16_t* pSrc, int16_t* pSrcDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksMul_16s, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));

ZVKS_DECLARE(ZvksStatus, zvksAddC_16s_Sfs, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksMulC_16s_Sfs, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int scaleFactor));
/* In-place forms with a constant take it before the pointer. val is an int16_t, so a caller's
   40000 arrives as -25536. */
ZVKS_DECLARE(ZvksStatus, zvksMulCInplace_16s_Sfs, (int16_t val, int16_t* pSrcDst, int len, int scaleFactor));

/* An int32_t holds any product of two int16_t values: the largest, -32768 squared, is 1073741824. */
ZVKS_DECLARE(ZvksStatus, zvksMul_16s32s_Sfs,
             (const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len, int scaleFactor));

ZVKS_DECLARE(ZvksStatus, zvksAdd_32s_Sfs,
             (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksAddInplace_32s_Sfs, (const int32_t* pSrc, int32_t* pSrcDst, int len, int scaleFactor));

/* Here a product can reach 2^62, which needs a 64-bit intermediate before scaling. */
ZVKS_DECLARE(ZvksStatus, zvksMulC_32s_Sfs, (const int32_t* pSrc, int32_t val, int32_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksMulCInplace_32s_Sfs, (int32_t val, int32_t* pSrcDst, int len, int scaleFactor));
ZVKS_DECLARE(ZvksStatus, zvksMulInplace_32s_Sfs, (const int32_t* pSrc, int32_t* pSrcDst, int len, int scaleFactor));

/* The shift count leads in the in-place forms but follows pSrc in zvksRShiftC_16s, the same order
   as the shift kernels use. */
ZVKS_DECLARE(ZvksStatus, zvksRShiftCInplace_32s, (int shift, int32_t* pSrcDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksRShiftCInplace_16s, (int shift, int16_t* pSrcDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksRShiftC_16s, (const int16_t* pSrc, int shift, int16_t* pDst, int len));
ZVKS_DECLARE(ZvksStatus, zvksLShiftCInplace_16s, (int shift, int16_t* pSrcDst, int len));

#endif
