/* real_16s.h: every level's bodies of the public real FFT of 16-bit data, and the integer path's kernels. */
#ifndef ZVKS_FFT32_REAL_16S_H
#define ZVKS_FFT32_REAL_16S_H

#include <stdint.h>

#include "common/variant.h"
#include "zvks/fft32.h"

ZVKS_DECLARE(ZvksStatus, zvksFftGetSizeReal_16s,
             (int order, int flag, int hint, int* specSize, int* initSize, int* workSize));
ZVKS_DECLARE(ZvksStatus, zvksFftInitReal_16s,
             (ZvksFftSpecReal_16s * *specOut, int order, int flag, int hint, uint8_t* specBuffer, uint8_t* initBuffer));
ZVKS_DECLARE(ZvksStatus, zvksFftFwdReal_16s_Sfs,
             (const int16_t* src, int16_t* dst, const ZvksFftSpecReal_16s* spec, int scaleFactor, uint8_t* workBuffer));
ZVKS_DECLARE(ZvksStatus, zvksFftFreeReal_16s, (ZvksFftSpecReal_16s * spec));

/* Integer path (orders 1 to 3 of the 16-bit transform, and the MDCT's smallest complex FFTs). Q14 tables: the
 * quarter-wave sine table, the twiddles (cos, sin, -sin, cos) of a whole circle. None checks anything. */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitSinTable_16s, (int order, int16_t* table));
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddles_16s, (int order, const int16_t* sine, int sineOrder, int16_t* out));
/* dst[i] = src[i] << shift in 32 bits (a shift from 32 on gives 0). */
ZVKS_DECLARE(void, ownzvksFftPrescale_16s32s, (const int16_t* src, int32_t* dst, int n, int shift));
/* In-place radix-4 FFT of n complex 32-bit values with Q14 twiddles, result in bit-reversed order. */
ZVKS_DECLARE(void, ownzvksFftRadix4_32sc, (Zvks32sc * data, int n, int direction, const int16_t* twiddles));
/* Split of the half-length spectrum into the real spectrum (elements 1 .. h - 1). */
ZVKS_DECLARE(void, ownzvksFftFwdRealSplit_32s, (Zvks32sc * data, int h, int flag, const int16_t* twiddles));
ZVKS_EXTERN_C void ownzvksFftFwdRealSplit_32s(Zvks32sc* data, int h, int flag, const int16_t* twiddles);
/* Each value times 1/sqrt(2): low half in Q15, high half in Q16. */
ZVKS_DECLARE(void, ownzvksFftMulInvSqrt2_32s, (int32_t * data, int n));
/* (v + 2^(s-1)) >> s (sum in 64 bits) for s > 0, v << -s for s < 0, saturated to int16. */
ZVKS_DECLARE(void, ownzvksFftConvert_32s16s_Sfs, (const int32_t* src, int16_t* dst, int n, int shift));
ZVKS_EXTERN_C void ownzvksFftConvert_32s16s_Sfs(const int32_t* src, int16_t* dst, int n, int shift);
/* In-place bit reversal of n complex 32-bit values by a swap-pair list. */
ZVKS_DECLARE(void, ownzvksFftBitRevSwap_32sc, (Zvks32sc * data, int64_t n, const int32_t* list));

#endif
