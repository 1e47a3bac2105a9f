/* zvks/fft32.h: the forward real FFT of 16-bit data. */
#ifndef ZVKS_FFT32_PUBLIC_H
#define ZVKS_FFT32_PUBLIC_H

#include <stdint.h>

#include "zvks.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Normalisation of a transform (ZvksFftNorm): 1/N forward, 1/N inverse only, 1/sqrt(N) forward, none. */
enum { zvksFftDivFwdByN = 1, zvksFftDivInvByN = 2, zvksFftDivBySqrtN = 4, zvksFftNoDiv = 8 };

/* A built transform of one order; it lives in the caller's spec buffer. */
typedef struct ZvksFftSpecReal_16s ZvksFftSpecReal_16s;

/* Bytes of spec, init and work buffer that a transform of N = 2^order samples needs, each with 32 bytes of
 * alignment room. Checks: order outside 0..30 (-15), a null size pointer (-8), a flag other than 8, 4, 1, 2 (-16);
 * orders from 29 on are refused with -15. Hints 0 and 1 choose the integer path for orders 1 to 3. */
ZvksStatus zvksFftGetSizeReal_16s(int order, int flag, int hint, int* specSize, int* initSize, int* workSize);

/* Builds the spec in specBuffer (from its first 32-byte boundary) with initBuffer as scratch (not needed at order
 * 0) and stores its address in *specOut. Checks: specOut null (-8), order (-15), specBuffer null (-8); then the
 * flag (-16) and, above order 0, initBuffer null (-8). A failed init leaves no valid spec behind. */
ZvksStatus zvksFftInitReal_16s(ZvksFftSpecReal_16s** specOut, int order, int flag, int hint, uint8_t* specBuffer,
                               uint8_t* initBuffer);

/* dst = the N + 2 values R(0), 0, R(1), I(1), ..., R(N/2), 0 of the spectrum of the N samples at src, with the
 * spec's normalisation, times 2^-scaleFactor, rounded and saturated to 16 bits (at order 0: x[0], 0). The work
 * buffer (the size query's work bytes) may be null: the transform then allocates one for the call (-9 when it
 * cannot). Checks: spec null (-8), spec not built (-17), src or dst null (-8). */
ZvksStatus zvksFftFwdReal_16s_Sfs(const int16_t* src, int16_t* dst, const ZvksFftSpecReal_16s* spec, int scaleFactor,
                                  uint8_t* workBuffer);

/* Invalidates a spec (-8 for null, -17 for a spec not built); its memory stays the caller's. */
ZvksStatus zvksFftFreeReal_16s(ZvksFftSpecReal_16s* spec);

#ifdef __cplusplus
}
#endif

#endif
