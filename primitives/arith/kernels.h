/* arith/kernels.h: the kernels of the integer arithmetic, each in five processor copies. Valid C.
 *
 * Kernels check nothing and return nothing: the public bodies have checked the pointers (non-null), the length
 * (at least 1) and chosen the scale case, whose range each group states. Every kernel accepts any alignment and a
 * destination that is the same array as a source of its type.
 */
#ifndef ZVKS_ARITH_KERNELS_H
#define ZVKS_ARITH_KERNELS_H

#include <stdint.h>

#include "common/variant.h"

/* Saturating 16-bit add and subtract, one kernel per scale case: Sfs0 (0), Sfs1 (1), SfsPos (s = 2..16),
 * SfsNeg (n = -scale, 1..15) and SfsNegSat (-16 and below: the sign only). Three-operand subtracts compute
 * pSrc2 - pSrc1 (ownzvksSub_16s is their scale-0 kernel), in-place ones pSrcDst - pSrc. */
ZVKS_DECLARE(void, ownzvksSub_16s, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAdd_16s_Sfs0, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAdd_16s_Sfs1, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAdd_16s_SfsPos, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int s));
ZVKS_DECLARE(void, ownzvksAdd_16s_SfsNeg, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int n));
ZVKS_DECLARE(void, ownzvksAdd_16s_SfsNegSat, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksSub_16s_Sfs1, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksSub_16s_SfsPos, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int s));
ZVKS_DECLARE(void, ownzvksSub_16s_SfsNeg, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int n));
ZVKS_DECLARE(void, ownzvksSub_16s_SfsNegSat, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAddInplace_16s_Sfs0, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksAddInplace_16s_Sfs1, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksAddInplace_16s_SfsPos, (const int16_t* pSrc, int16_t* pSrcDst, int len, int s));
ZVKS_DECLARE(void, ownzvksAddInplace_16s_SfsNeg, (const int16_t* pSrc, int16_t* pSrcDst, int len, int n));
ZVKS_DECLARE(void, ownzvksAddInplace_16s_SfsNegSat, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksSubInplace_16s_Sfs0, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksSubInplace_16s_Sfs1, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksSubInplace_16s_SfsPos, (const int16_t* pSrc, int16_t* pSrcDst, int len, int s));
ZVKS_DECLARE(void, ownzvksSubInplace_16s_SfsNeg, (const int16_t* pSrc, int16_t* pSrcDst, int len, int n));
ZVKS_DECLARE(void, ownzvksSubInplace_16s_SfsNegSat, (const int16_t* pSrc, int16_t* pSrcDst, int len));

/* Absolute values; the integer ones saturate (-32768 gives 32767, -2^31 gives 2^31 - 1). */
ZVKS_DECLARE(void, ownzvksAbs_16s, (const int16_t* pSrc, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAbs_32s, (const int32_t* pSrc, int32_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAbs_32f, (const float* pSrc, float* pDst, int len));
ZVKS_DECLARE(void, ownzvksAbs_64f, (const double* pSrc, double* pDst, int len));

/* Saturating 16-bit multiply: Sfs0, Sfs1, SfsPos (s = 2..30), SfsNeg (n = 1..15), SfsNegSat (-16 and below). */
ZVKS_DECLARE(void, ownzvksMul_16s_Sfs0, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMul_16s_Sfs1, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMul_16s_SfsPos, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int s));
ZVKS_DECLARE(void, ownzvksMul_16s_SfsNeg, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len, int n));
ZVKS_DECLARE(void, ownzvksMul_16s_SfsNegSat, (const int16_t* pSrc1, const int16_t* pSrc2, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMulInplace_16s_Sfs0, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMulInplace_16s_Sfs1, (const int16_t* pSrc, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMulInplace_16s_SfsPos, (const int16_t* pSrc, int16_t* pSrcDst, int len, int s));
ZVKS_DECLARE(void, ownzvksMulInplace_16s_SfsNeg, (const int16_t* pSrc, int16_t* pSrcDst, int len, int n));
ZVKS_DECLARE(void, ownzvksMulInplace_16s_SfsNegSat, (const int16_t* pSrc, int16_t* pSrcDst, int len));

/* 16-bit add and multiply by a constant: AddC SfsPos takes s = 2..16, MulC SfsPos s = 1..30, MulCInplace
 * SfsPos s = 2..30; SfsNeg n = 1..15. */
ZVKS_DECLARE(void, ownzvksAddC_16s_Sfs0, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAddC_16s_Sfs1, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAddC_16s_SfsPos, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int s));
ZVKS_DECLARE(void, ownzvksAddC_16s_SfsNeg, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int n));
ZVKS_DECLARE(void, ownzvksAddC_16s_SfsNegSat, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMulC_16s_Sfs0, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMulC_16s_SfsPos, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int s));
ZVKS_DECLARE(void, ownzvksMulC_16s_SfsNeg, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len, int n));
ZVKS_DECLARE(void, ownzvksMulC_16s_SfsNegSat, (const int16_t* pSrc, int16_t val, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMulCInplace_16s_Sfs0, (int16_t val, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMulCInplace_16s_Sfs1, (int16_t val, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMulCInplace_16s_SfsPos, (int16_t val, int16_t* pSrcDst, int len, int s));
ZVKS_DECLARE(void, ownzvksMulCInplace_16s_SfsNeg, (int16_t val, int16_t* pSrcDst, int len, int n));
ZVKS_DECLARE(void, ownzvksMulCInplace_16s_SfsNegSat, (int16_t val, int16_t* pSrcDst, int len));

/* 16 x 16 to 32-bit multiply: the exact product, halved, or divided by 2^s (s = 2..30), ties to even. */
ZVKS_DECLARE(void, ownzvksMul_16s32s_Sfs0, (const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMul_16s32s_Sfs1, (const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMul_16s32s_SfsPos,
             (const int16_t* pSrc1, const int16_t* pSrc2, int32_t* pDst, int len, int s));

/* Saturating 32-bit add of the exact 33-bit sum: Sfs0, Sfs1, SfsPos (s = 2..32), SfsNeg (n = 1..30; any n
 * from 31 up gives the sign only). */
ZVKS_DECLARE(void, ownzvksAdd_32s_Sfs0, (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAdd_32s_Sfs1, (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksAdd_32s_SfsPos, (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int s));
ZVKS_DECLARE(void, ownzvksAdd_32s_SfsNeg, (const int32_t* pSrc1, const int32_t* pSrc2, int32_t* pDst, int len, int n));
ZVKS_DECLARE(void, ownzvksAddInplace_32s_Sfs0, (const int32_t* pSrc, int32_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksAddInplace_32s_Sfs1, (const int32_t* pSrc, int32_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksAddInplace_32s_SfsPos, (const int32_t* pSrc, int32_t* pSrcDst, int len, int s));
ZVKS_DECLARE(void, ownzvksAddInplace_32s_SfsNeg, (const int32_t* pSrc, int32_t* pSrcDst, int len, int n));

/* 32-bit multiply in place in double precision: Sfs0 is exact and saturated; Sfs (s = -31..62, not 0) rounds the
 * double product (pSrc[i] * 2^-s) * pSrcDst[i] to nearest whatever the caller's rounding mode. */
ZVKS_DECLARE(void, ownzvksMulInplace_32s_Sfs0, (const int32_t* pSrc, int32_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksMulInplace_32s_Sfs, (const int32_t* pSrc, int32_t* pSrcDst, int len, int s));
/* Shifts by a constant count. Left shifts keep the low bits of the element; logical right shifts (8u, 16u) fill
 * with zeros; arithmetic ones (16s, 32s) with the sign. The plain kernels take counts from 1 to the element width
 * less one; the _Sat ones any count, a count at or above the element width acting as the width (0, or the sign
 * fill). In place: (count, pSrcDst, len); otherwise (pSrc, count, pDst, len). */
#define ZVKS_ARITH_DECLARE_SHIFTS(suffix)                                                                     \
  ZVKS_DECLARE(void, ownzvksLShiftCInplace_8u##suffix, (int count, uint8_t* pSrcDst, int len));               \
  ZVKS_DECLARE(void, ownzvksLShiftC_8u##suffix, (const uint8_t* pSrc, int count, uint8_t* pDst, int len));    \
  ZVKS_DECLARE(void, ownzvksLShiftC_16s##suffix, (const int16_t* pSrc, int count, int16_t* pDst, int len));   \
  ZVKS_DECLARE(void, ownzvksLShiftCInplace_32s##suffix, (int count, int32_t* pSrcDst, int len));              \
  ZVKS_DECLARE(void, ownzvksLShiftC_32s##suffix, (const int32_t* pSrc, int count, int32_t* pDst, int len));   \
  ZVKS_DECLARE(void, ownzvksRShiftCInplace_8u##suffix, (int count, uint8_t* pSrcDst, int len));               \
  ZVKS_DECLARE(void, ownzvksRShiftC_8u##suffix, (const uint8_t* pSrc, int count, uint8_t* pDst, int len));    \
  ZVKS_DECLARE(void, ownzvksRShiftCInplace_16u##suffix, (int count, uint16_t* pSrcDst, int len));             \
  ZVKS_DECLARE(void, ownzvksRShiftC_16u##suffix, (const uint16_t* pSrc, int count, uint16_t* pDst, int len)); \
  ZVKS_DECLARE(void, ownzvksRShiftCInplace_16s##suffix, (int count, int16_t* pSrcDst, int len));              \
  ZVKS_DECLARE(void, ownzvksRShiftC_16s##suffix, (const int16_t* pSrc, int count, int16_t* pDst, int len));   \
  ZVKS_DECLARE(void, ownzvksRShiftCInplace_32s##suffix, (int count, int32_t* pSrcDst, int len));              \
  ZVKS_DECLARE(void, ownzvksRShiftC_32s##suffix, (const int32_t* pSrc, int count, int32_t* pDst, int len))

ZVKS_ARITH_DECLARE_SHIFTS();
ZVKS_ARITH_DECLARE_SHIFTS(_Sat);
ZVKS_DECLARE(void, ownzvksLShiftCInplace_16s_Kernel, (int count, int16_t* pSrcDst, int len));
ZVKS_DECLARE(void, ownzvksLShiftCInplace_16s_Sat, (int count, int16_t* pSrcDst, int len));

/* The checked left shift in place behind zvksLShiftCInplace_16s: a count above 15 zeroes the vector through the
 * 16-bit zero entry (whose own checks give -8 and -6); otherwise null -8, len < 1 -6, count < 0 -32, count 0
 * writes nothing, 1..15 shifts. */
ZVKS_DECLARE(ZvksStatus, ownzvksLShiftCInplace_16s, (int count, int16_t* pSrcDst, int len));

/* Checked 16-bit copy and zero fill: null -8, len < 1 -6, else the work and 0. */
ZVKS_DECLARE(ZvksStatus, ownzvksCopy_16s, (const int16_t* pSrc, int16_t* pDst, int len));
ZVKS_DECLARE(ZvksStatus, ownzvksZero_16s_AddC, (int16_t * pDst, int len));

#endif
