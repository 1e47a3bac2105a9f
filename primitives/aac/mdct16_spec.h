/* mdct16_spec.h: the 16-bit MDCT spec and the two complex FFT specs beneath it, with their builders, size queries
 * and transforms. Every spec lies at its buffer rounded up to 32 bytes, its tables behind it in the same buffer.
 *
 * Sizes are formed in 64 bits: a size beyond 32 bits is an error (zvksStsLengthErr from the MDCT calls,
 * zvksStsOrderErr from the inner ones), never a wrapped count. A build that fails leaves the spec's id 0. */
#ifndef ZVKS_AAC_MDCT16_SPEC_H
#define ZVKS_AAC_MDCT16_SPEC_H

#include <stdint.h>

#include "common/variant.h"
#include "fft32/spec.h"
#include "zvks.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { zvksSpecIdMdct_16s = 57, zvksSpecIdFftComplex_16sc = 1, zvksSpecIdFftComplex_32fc = 4 };

/* The single-precision complex FFT spec: the header of the float real-FFT spec, so that the engine's kernels,
 * plans and drivers serve both; id 4 and the complex order. */
typedef ZvksFftSpecReal_32f ZvksFftSpecComplex_32fc;

/* The complex FFT of 16-bit pairs: a Q14 integer path for orders 1 to 3, a float path over floatSpec above. */
typedef struct {
  int32_t id;
  int32_t order;
  int32_t forwardShift;
  int32_t inverseShift;
  int32_t halfShiftOddBit;
  int32_t hint;
  int32_t workBytes;
  int32_t useFloatPath;
  int32_t libraryAllocated;
  const int32_t* swapList;
  const int16_t* twiddles;
  ZvksFftSpecComplex_32fc* floatSpec;
} ZvksFftSpecComplex_16sc;

struct ZvksMdctSpec_16s {
  int32_t id;
  int32_t length;           /* N input samples, a power of two, at least 32 */
  int32_t workBytes;        /* max(4N, inner work) + N + 32 */
  int32_t innerOrder;       /* log2(N/4) */
  int32_t libraryAllocated; /* nonzero: the release frees the block through the library allocator */
  const int16_t* twiddles;  /* N/4 pairs (sin, cos) of 2 pi (k + 1/8) / N in Q14 */
  ZvksFftSpecComplex_16sc* fftSpec;
};

/* size = workBytes + 32, or 0 for a spec that needs no work: -8 null, -17 not a built spec. */
ZvksStatus ownzvksFftGetBufSizeComplex_16sc(const ZvksFftSpecComplex_16sc* spec, int* size);
ZvksStatus ownzvksFftGetBufSizeComplex_32fc(const ZvksFftSpecComplex_32fc* spec, int* size);

#ifdef __cplusplus
}
#endif

/* The MDCT's public bodies. */
ZVKS_DECLARE(ZvksStatus, zvksMdctGetSize_16s, (int len, int* pSpecSize, int* pInitSize, int* pWorkSize));
ZVKS_DECLARE(ZvksStatus, zvksMdctInit_16s,
             (ZvksMdctSpec_16s * *ppSpec, int len, uint8_t* pSpecBuffer, uint8_t* pInitBuffer));
ZVKS_DECLARE(ZvksStatus, zvksMdctFree_16s, (ZvksMdctSpec_16s * pSpec));
ZVKS_DECLARE(ZvksStatus, zvksMdctFwd_16s_Sfs,
             (const int16_t* pSrc, int16_t* pDst, const ZvksMdctSpec_16s* pSpec, int scaleFactor, uint8_t* pBuffer));

/* Complex FFT of 16-bit pairs (flag: ZvksFftNorm; hint 0 or 1 allows the integer path). */
ZVKS_DECLARE(ZvksStatus, ownzvksFftInitComplex_16sc,
             (ZvksFftSpecComplex_16sc * *specOut, int order, int flag, int hint, uint8_t* specBuffer,
              uint8_t* initBuffer));
ZVKS_DECLARE(ZvksStatus, ownzvksFftGetSizeComplex_16sc,
             (int order, int flag, int hint, int* specSize, int* initSize, int* workSize));
ZVKS_DECLARE(ZvksStatus, ownzvksFftFreeComplex_16sc, (ZvksFftSpecComplex_16sc * spec));
/* dst[k] = sum_m src[m] exp(-2 pi j m k / n), normalised by the flag, times 2^-scaleFactor, rounded (ties to even
 * on the float path, up on the integer path) and saturated. src and dst may be the same array. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftFwdComplex_16sc_Sfs,
             (const Zvks16sc* src, Zvks16sc* dst, const ZvksFftSpecComplex_16sc* spec, int scaleFactor,
              uint8_t* workBuffer));

/* Single-precision complex FFT. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftInitComplex_32fc,
             (ZvksFftSpecComplex_32fc * *specOut, int order, int flag, int hint, uint8_t* specBuffer,
              uint8_t* initBuffer));
ZVKS_DECLARE(ZvksStatus, ownzvksFftGetSizeComplex_32fc,
             (int order, int flag, int hint, int* specSize, int* initSize, int* workSize));
ZVKS_DECLARE(ZvksStatus, ownzvksFftFwdComplex_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, const ZvksFftSpecComplex_32fc* spec, uint8_t* workBuffer));

/* The slot-2/3 body's checked copies of the minimum-maximum and the 32-to-16-bit conversion, forwarding to the
 * statistics and conversion families. */
ZVKS_DECLARE(ZvksStatus, ownzvksMdctMinMax_16s, (const int16_t* pSrc, int len, int16_t* pMin, int16_t* pMax));
ZVKS_DECLARE(ZvksStatus, ownzvksMdctConvert_32s16s_Sfs, (const int32_t* pSrc, int16_t* pDst, int len, int scaleFactor));
ZVKS_DECLARE(void, ownzvksMdctConvert_32s16s_NoScale, (const int32_t* pSrc, int16_t* pDst, int len));
ZVKS_DECLARE(void, ownzvksMdctConvert_32s16s_ShiftLeft, (const int32_t* pSrc, int16_t* pDst, int len, int shift));
ZVKS_DECLARE(void, ownzvksMdctConvert_32s16s_ShiftRight, (const int32_t* pSrc, int16_t* pDst, int len, int shift));

#endif
