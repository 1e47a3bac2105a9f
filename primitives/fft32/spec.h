/* spec.h: the layouts of the single-precision real FFT specs and of the tables they carry. Valid C.
 *
 * ZvksFftSpecReal_32f is the inner float spec: one 96-byte header, shared with the complex float spec of the MDCT,
 * followed in the same block by its tables. ZvksFftSpecReal_16s is the public spec of the 16-bit transform. Both
 * start at the first 32-byte boundary of the caller's buffer. */
#ifndef ZVKS_FFT32_SPEC_H
#define ZVKS_FFT32_SPEC_H

#include <stdint.h>

#include "zvks.h"
#include "zvks/fft32.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { zvksSpecIdFftReal_16s = 3, zvksSpecIdFftReal_32f = 6 };

typedef struct ZvksFftSpecReal_32f {
  int32_t id;
  int32_t order;
  int32_t scaleForward;
  int32_t scaleInverse;
  float factor;
  int32_t hint;
  int32_t workBytes;
  int32_t threads;
  const int32_t* bitRevTable;
  const float* twiddles;
  const float* finalTwiddles;
  const float* forwardSplitTwiddles;
  const float* inverseSplitTwiddles;
  const void* levelTables[3];
} ZvksFftSpecReal_32f;

/* The complex float spec of the MDCT's inner FFT shares the header, field for field. */
typedef ZvksFftSpecReal_32f ZvksFftSpecComplex_32fc;

struct ZvksFftSpecReal_16s {
  int32_t id;
  int32_t order;
  int32_t forwardShift;
  int32_t inverseShift;
  int32_t oddOrderHalfStep;
  int32_t hint;
  int32_t workBytes;
  int32_t useFloatPath;
  int32_t libraryAllocated;
  const int32_t* swapList;
  const int16_t* twiddles;
  const int16_t* splitTwiddles;
  ZvksFftSpecReal_32f* innerSpec;
};

/* A fixed-size kernel of a table row: plain (src, dst) or scaled (src, dst, factor). */
typedef void (*ZvksFftSmallKernel_32f)(const float* src, float* dst);
typedef void (*ZvksFftSmallKernelScaled_32f)(const float* src, float* dst, float factor);

/* Four rows laid one after another: real, real scaled, complex, complex scaled; entry k serves 2^k points (24
 * entries). The slot-5 table has seven complex entries per row (26 entries). */
typedef struct {
  ZvksFftSmallKernel_32f real[6];
  ZvksFftSmallKernelScaled_32f realScaled[6];
  ZvksFftSmallKernel_32f complex[6];
  ZvksFftSmallKernelScaled_32f complexScaled[6];
} ZvksFftSmallKernelTable_32f;

typedef struct {
  ZvksFftSmallKernel_32f real[6];
  ZvksFftSmallKernelScaled_32f realScaled[6];
  ZvksFftSmallKernel_32f complex[7];
  ZvksFftSmallKernelScaled_32f complexScaled[7];
} ZvksFftSmallKernelTableAvx_32f;

/* The complex rows gathered for the MDCT's complex FFT (50 entries): entry k serves 2^k complex points. */
typedef struct {
  ZvksFftSmallKernel_32f base[6];
  ZvksFftSmallKernelScaled_32f baseScaled[6];
  ZvksFftSmallKernel_32f n8[6];
  ZvksFftSmallKernelScaled_32f n8Scaled[6];
  ZvksFftSmallKernel_32f y8[6];
  ZvksFftSmallKernelScaled_32f y8Scaled[6];
  ZvksFftSmallKernel_32f e9[7];
  ZvksFftSmallKernelScaled_32f e9Scaled[7];
} ZvksFftSmallKernelsMdct_32fc;

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
static_assert(sizeof(ZvksFftSpecReal_32f) == 96, "the float spec header is 96 bytes");
#endif

#endif
