/* fp_control.h: the SSE and x87 floating-point control and status registers of the calling thread.
 *
 * Each routine changes the calling thread's state only. The "flags" routines speak a portable layout: exception
 * bits invalid 0x10, zero divide 0x08, overflow 0x04, underflow 0x02, inexact 0x01, denormal 0x80000 (masks in a
 * control word, raised flags in a status word); rounding 0x300 (nearest 0, down 0x100, up 0x200, toward zero
 * 0x300); precision 0x20000 for 24 bits, 0x10000 for 53 bits, 0 for 64 bits; affine infinity 0x40000.
 */
#ifndef ZVKS_CORE_FP_CONTROL_H
#define ZVKS_CORE_FP_CONTROL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* MXCSR. */
uint32_t ownzvksGetMxcsr(void);
void ownzvksLoadMxcsr(uint32_t value);
/* Loads 0x1F80 (every exception masked, round to nearest); returns the previous MXCSR. */
uint32_t ownzvksResetMxcsr(void);
/* MXCSR = (old AND NOT mask) OR (value AND mask); returns the old MXCSR. */
uint32_t ownzvksSetMxcsr(uint32_t value, uint32_t mask);
/* Returns MXCSR as it was on entry. When its rounding field (bits 14..13) differs from value, loads MXCSR with the
 * field cleared OR value. value is a bare rounding field (0, 0x2000, 0x4000, 0x6000) or a whole MXCSR word that an
 * earlier call returned: passing that word back restores its rounding and masks, while exception flags raised in
 * between stay raised. */
uint32_t ownzvksSetMxcsrRounding(uint64_t value);

/* The x87 control word. */
uint16_t ownzvksGetFpuControl(void);
void ownzvksLoadFpuControl(uint16_t value);
/* Control word = (old AND NOT mask) OR (value AND mask); returns the old word. */
uint16_t ownzvksSetFpuControl(uint16_t value, uint16_t mask);
/* Loads (old AND NOT mask) OR value, only when (old AND mask) differs from value. */
void ownzvksUpdateFpuControl(uint16_t value, uint16_t mask);
/* The x87 status word; the second form then clears the exception flags. */
uint16_t ownzvksGetFpuStatus(void);
uint16_t ownzvksGetAndClearFpuStatus(void);
/* The control word in the portable layout, merged with value under mask, loaded back; returns the merged flags. */
uint32_t ownzvksSetFpuControlFlags(uint32_t value, uint32_t mask);
/* The x87 exception flags in the portable layout; the second form then clears them. */
uint32_t ownzvksGetFpuStatusFlags(void);
uint32_t ownzvksGetAndClearFpuStatusFlags(void);

/* 1 when the processor can treat denormal SSE inputs as zero (MXCSR_MASK of the FXSAVE image has bit 6), else 0. */
int ownzvksHasDaz(void);
/* 1 when all exponent bits of x are set and its mantissa is nonzero. */
int ownzvksIsNan(double x);
/* 1 unless all exponent bits of x are set. */
int ownzvksIsFinite(double x);

#ifdef __cplusplus
}
#endif

#endif
