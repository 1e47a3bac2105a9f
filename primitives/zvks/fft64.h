/* zvks/fft64.h: the real FFT of 32-bit data, computed in double precision. */
#ifndef ZVKS_FFT64_PUBLIC_H
#define ZVKS_FFT64_PUBLIC_H

#include <stdint.h>

#include "zvks.h"
#include "zvks/fft32.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A built transform of one order; it lives in the caller's spec buffer and has no release call. */
typedef struct ZvksFftSpecReal_32s ZvksFftSpecReal_32s;

/* Bytes of spec, init and work buffer that a transform of N = 2^order values with normalisation flag (a
 * ZvksFftNorm) needs, each with room for rounding the buffer up to 32 bytes. Checks in order: order outside 0..30
 * (-15), a null size pointer (-8), a flag other than 8, 4, 1, 2 (-16), then orders the transform cannot serve
 * (-15: every order whose work block would not fit a 32-bit count, so from 28 on). The hint is ignored. */
ZvksStatus zvksFftGetSizeReal_32s(int order, int flag, int hint, int* pSpecSize, int* pInitSize, int* pWorkSize);

/* Builds the spec in pSpecBuffer (from its first 32-byte boundary) and stores its address in *ppSpec. pInitBuffer
 * serves only during the call and may be null when the init size is 0 (orders up to 10). Checks in order: ppSpec
 * null (-8), order outside 0..30 or one the transform cannot serve (-15), pSpecBuffer null (-8); then the flag
 * (-16) and a needed init buffer (-8). A failed init leaves *ppSpec as it was and no valid spec in the buffer. */
ZvksStatus zvksFftInitReal_32s(ZvksFftSpecReal_32s** ppSpec, int order, int flag, int hint, uint8_t* pSpecBuffer,
                               uint8_t* pInitBuffer);

/* Forward transform of N values: dst = R0, R1, I1, ..., R(N/2-1), I(N/2-1), R(N/2) (R0 alone for N = 1) with the
 * spec's normalisation, times 2^-scaleFactor, rounded to nearest with ties to even and saturated to 32 bits (a
 * result of 0 stays 0 at every scale factor). src and dst may be the same array. pWorkBuffer (the size query's work
 * bytes, any alignment, not overlapping src or dst) may be null: the call then allocates its block (-9 when it
 * cannot). Checks: pSpec null (-8), spec not built (-17), src or dst null (-8); on an error dst is untouched. */
ZvksStatus zvksFftFwdReal_32s_Sfs(const int32_t* pSrc, int32_t* pDst, const ZvksFftSpecReal_32s* pSpec, int scaleFactor,
                                  uint8_t* pWorkBuffer);

/* Inverse transform of a spectrum in the forward transform's order into N values (bins above N/2 are the
 * conjugates of those below), with the spec's normalisation, scale factor, rounding and checks as above. */
ZvksStatus zvksFftInvReal_32s_Sfs(const int32_t* pSrc, int32_t* pDst, const ZvksFftSpecReal_32s* pSpec, int scaleFactor,
                                  uint8_t* pWorkBuffer);

#ifdef __cplusplus
}
#endif

#endif
