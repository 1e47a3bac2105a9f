/* spec.h: the layouts of the double-precision real FFT specs. Valid C.
 *
 * ZvksFftSpecReal_64f is the inner spec: a 136-byte header followed in the same block by its tables.
 * ZvksFftSpecReal_32s is the public spec of the 32-bit transform: 32 bytes of outer fields, then the inner spec.
 * Both start at the first 32-byte boundary of the caller's buffer. */
#ifndef ZVKS_FFT64_SPEC_H
#define ZVKS_FFT64_SPEC_H

#include <stdint.h>

#include "zvks.h"
#include "zvks/fft64.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { zvksSpecIdFftReal_64f = 9, zvksSpecIdFftReal_32s = 0x434d414e };

typedef struct ZvksFftSpecReal_64f {
  int32_t specId;
  int32_t order;
  int32_t scaleForward; /* nonzero: the forward result is multiplied by factor */
  int32_t scaleInverse; /* nonzero: the inverse result is multiplied by factor */
  double factor;        /* 1/N or 1/sqrt(N); 0.0 when nothing is scaled */
  int32_t hint;
  int32_t workBytes; /* work area of one transform, 0 for none */
  int32_t reserved;
  int32_t threads; /* team of the decimation-by-8 path, else 0 */
  const int32_t* pBitRev;
  const double* pTwiddles;
  const double* pTwiddlesOuter;
  const double* pTwiddlesOuter2;
  const double* pSplitFwd;
  const double* pSplitInv;
  const void* reservedPointers[3];
  const double* pLevelTwiddles[3];
} ZvksFftSpecReal_64f;

struct ZvksFftSpecReal_32s {
  uint32_t specId;
  int32_t order;
  int32_t hint;
  int32_t workBytes; /* the block a transform allocates when its caller passes none */
  int32_t libraryAllocated;
  ZvksFftSpecReal_64f* pInnerSpec;
};

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(ZvksFftSpecReal_64f) == 136, "the double spec header is 136 bytes");
static_assert(sizeof(ZvksFftSpecReal_32s) == 32, "the outer fields take 32 bytes");
#endif

#endif
