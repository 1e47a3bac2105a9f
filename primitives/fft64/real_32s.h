/* real_32s.h: every level's bodies of the public real FFT of 32-bit data. */
#ifndef ZVKS_FFT64_REAL_32S_H
#define ZVKS_FFT64_REAL_32S_H

#include <stdint.h>

#include "common/variant.h"
#include "zvks/fft64.h"

ZVKS_DECLARE(ZvksStatus, zvksFftGetSizeReal_32s,
             (int order, int flag, int hint, int* pSpecSize, int* pInitSize, int* pWorkSize));
ZVKS_DECLARE(ZvksStatus, zvksFftInitReal_32s,
             (ZvksFftSpecReal_32s * *ppSpec, int order, int flag, int hint, uint8_t* pSpecBuffer,
              uint8_t* pInitBuffer));
ZVKS_DECLARE(ZvksStatus, zvksFftFwdReal_32s_Sfs,
             (const int32_t* pSrc, int32_t* pDst, const ZvksFftSpecReal_32s* pSpec, int scaleFactor,
              uint8_t* pWorkBuffer));
ZVKS_DECLARE(ZvksStatus, zvksFftInvReal_32s_Sfs,
             (const int32_t* pSrc, int32_t* pDst, const ZvksFftSpecReal_32s* pSpec, int scaleFactor,
              uint8_t* pWorkBuffer));

#endif
