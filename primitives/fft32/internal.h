/* internal.h: the single-precision FFT's kernels, builders and tables that other families reach directly (the
 * MDCT's complex FFT of the AAC primitives, the double-precision real FFT, the split-format kernels). Valid C.
 *
 * Builders write one table at dst and return the first 32-byte boundary behind it (or behind the space they
 * reserve), where the caller puts the next table; none checks anything. Kernels check nothing and report nothing:
 * their callers have validated the spec and the pointers. */
#ifndef ZVKS_FFT32_INTERNAL_H
#define ZVKS_FFT32_INTERNAL_H

#include <stdint.h>

#include "common/variant.h"
#include "fft32/spec.h"
#include "zvks.h"

#ifdef __cplusplus
extern "C" {
#endif

/* sin(2 pi k / 1024) for k = 0 .. 256, each the nearest float; 32-byte aligned. */
extern const float zvksFftSinTable1024_32f[257];

/* The bit-reversal index table of a complex order (at least 2): entry k = 2 rev(order - 2, k), k < 2^(order-2),
 * then a closing 0. Below order 2 nothing is written and buffer is returned as it is. */
uint8_t* ownzvksFftInitBitRevTable(int order, int32_t* buffer);
uint8_t* n8_ownzvksFftInitBitRevTable(int order, int32_t* buffer);

/* The complex twiddle table of the slot-2/3/4 pass plan (the base plan is base_ownzvksFftInitTwiddles_32fc). */
uint8_t* ownzvksFftInitTwiddles_32fc(int order, const float* sine, int sineOrder, uint8_t* dst);

/* The fixed-size complex kernels of each slot, gathered for the MDCT's complex FFT. */
extern const ZvksFftSmallKernelsMdct_32fc zvksFftSmallKernelsMdct_32fc;

/* x[i] = x[i] * factor for n floats; no checks. */
void ownzvksMulCInplace_32f_Kernel(float factor, float* data, int n);
void n8_ownzvksMulCInplace_32f_Kernel(float factor, float* data, int n);

#ifdef __cplusplus
}
#endif

/* The quarter-wave sine table of an order: 2^order / 4 + 1 floats sin(2 pi k / 2^order). */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitSinTable_32f, (int order, float* dst));
/* The complex twiddle table of a complex order for this level's pass plan; nothing for orders up to 3. Reads the
 * sine table of order sineOrder >= order. */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddles_32fc, (int order, const float* sine, int sineOrder, uint8_t* dst));
/* The forward and inverse real split twiddle tables of a real order, in this level's layout. */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddlesRealFwd_32f, (int order, const float* sine, int sineOrder, uint8_t* dst));
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddlesRealInv_32f, (int order, const float* sine, int sineOrder, uint8_t* dst));

/* Mid-order complex transforms of n = 2^c points (n >= 8), natural order in and out, unnormalised. src and dst are
 * the same array or disjoint; work (8n bytes, 16-byte aligned) is used when dst cannot hold the passes (in place,
 * or dst not 16-byte aligned) and may otherwise be null. */
ZVKS_DECLARE(void, ownzvks_cFftFwd_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, uint64_t n, const float* twiddles, const int32_t* bitRevTable,
              float* work));
ZVKS_DECLARE(void, ownzvks_cFftInv_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, uint64_t n, const float* twiddles, const int32_t* bitRevTable,
              float* work));

/* Block transforms of n >= 64 points in place, input in bit-reversed order; layoutFlag 1 leaves interleaved pairs,
 * any other value the quad-split layout. work (8n bytes) is used when data is not 16-byte aligned. */
ZVKS_DECLARE(void, ownzvks_cFftFwdBlock_32fc,
             (Zvks32fc * data, uint64_t n, const float* twiddles, float* work, int layoutFlag));
ZVKS_DECLARE(void, ownzvks_cFftInvBlock_32fc,
             (Zvks32fc * data, uint64_t n, const float* twiddles, float* work, int layoutFlag));
/* The large-order forward transform of 2^order points with the spec's plan, scaled by the spec's factor when it
 * asks for it; work holds the spec's workBytes. */
ZVKS_DECLARE(void, ownzvks_cFftFwdLarge_32fc,
             (const ZvksFftSpecReal_32f* spec, const Zvks32fc* src, Zvks32fc* dst, int order, uint8_t* work));
ZVKS_DECLARE(void, ownzvks_cFftFwdRecursive_32fc,
             (const ZvksFftSpecReal_32f* spec, Zvks32fc* data, int order, int level, uint8_t* work));
/* The decimation-by-8 forward transform of 2^order points (slots 2 and 4), scaled by the spec's factor. */
ZVKS_DECLARE(void, zvks_cFftFwd_MT_32fc,
             (const ZvksFftSpecReal_32f* spec, const Zvks32fc* src, Zvks32fc* dst, int order, uint8_t* work));
/* Tile moves and column passes of the large-order path (tiles in the split layout of four points). */
ZVKS_DECLARE(void, ownzvksFftBlockGather_32fc, (const Zvks32fc* src, Zvks32fc* dst, int stride, int rows, int cols));
ZVKS_DECLARE(void, ownzvksFftBlockScatter_32fc,
             (Zvks32fc * dst, const Zvks32fc* src, int stride, int rows, int cols, int flag));
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix8Pass_32fc, (Zvks32fc * data, int width, int count, const float* twiddles));
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix4Pass_32fc, (Zvks32fc * data, int width, int count, const float* twiddles));
ZVKS_DECLARE(void, ownzvksFftBlockGather_32f_ReIm,
             (const float* re, const float* im, float* dst, int stride, int rows, int cols));
ZVKS_DECLARE(void, ownzvksFftBlockScatter_32f_ReIm,
             (float* re, float* im, const float* src, int stride, int rows, int cols));
/* The decimation-by-8 column kernel (four adjacent columns of an n x 8 matrix) and its final radix-8 pass. */
ZVKS_DECLARE(void, ownzvks_cFftFwdSub8_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, uint64_t n, const float* twiddles, const int32_t* bitRevTable,
              float* work));
ZVKS_DECLARE(void, ownzvks_cFftInvSub8_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, uint64_t n, const float* twiddles, const int32_t* bitRevTable,
              float* work));
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix8Final_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, uint64_t n, int64_t count, const float* finalTwiddles));
ZVKS_DECLARE(void, ownzvks_cFftInvRadix8Final_32fc,
             (const Zvks32fc* src, Zvks32fc* dst, uint64_t n, int64_t count, const float* finalTwiddles));
/* Checked byte copy: -8 for a null pointer, -6 for len < 1. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftCopy_8u, (const uint8_t* src, uint8_t* dst, int len));

/* The forward real split step on n = N/2 complex elements (n >= 8) with the spec's forward split twiddles. */
ZVKS_DECLARE(void, ownzvksFftFwdRealSplit_32f, (float* data, int n, int flag, const float* twiddles));
/* data[i] = data[i] * factor: -8 for null data, -6 for n < 1; factor 1.0 leaves the data, 0.0 writes +0.0. */
ZVKS_DECLARE(ZvksStatus, ownzvksMulCInplace_32f, (float factor, float* data, int n));

/* Bit-reversal permutations of complex floats by the bit-reversal table (n >= 8). */
ZVKS_DECLARE(void, ownzvksFftBitRevInplace_32fc, (Zvks32fc * data, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRev_32fc, (const Zvks32fc* src, Zvks32fc* dst, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRevInplace_64fc, (Zvks64fc * data, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRev_64fc, (const Zvks64fc* src, Zvks64fc* dst, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRevInplace_32f, (float* data, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRev_32f, (const float* src, float* dst, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRevInplace_64f, (double* data, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRev_64f, (const double* src, double* dst, int64_t n, const int32_t* table));
ZVKS_DECLARE(void, ownzvksFftBitRevSwap_32fc, (Zvks32fc * data, int64_t n, const int32_t* list));
ZVKS_DECLARE(void, ownzvksFftBitRevSwap_64fc, (Zvks64fc * data, int64_t n, const int32_t* list));
ZVKS_DECLARE(void, ownzvksFftBitRevSwap_32s, (int32_t * data, int64_t n, const int32_t* list));
ZVKS_DECLARE(void, ownzvksFftBitRevSwap_16sc, (Zvks16sc * data, int64_t n, const int32_t* list));
ZVKS_DECLARE(void, ownzvksFftBitRevSwap_64f, (double* data, int64_t n, const int32_t* list));
ZVKS_DECLARE(void, ownzvksFftBitRevSwapOut_32s, (const int32_t* src, int32_t* dst, int64_t n, const int32_t* list));
ZVKS_DECLARE(void, ownzvksFftBitRevSwapOut_32sc, (const Zvks32sc* src, Zvks32sc* dst, int64_t n, const int32_t* list));

/* Validating conversions around the float transforms: -8 for a null pointer, -6 for n < 1. roundMode 1 rounds to
 * nearest with ties to even, 0 truncates, any other value rounds halves away from zero; saturates to int16. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftConvert_16s32f, (const int16_t* src, float* dst, int n));
ZVKS_DECLARE(ZvksStatus, ownzvksFftConvert_32f16s_Sfs,
             (const float* src, int16_t* dst, int n, int roundMode, int scale));

/* The inner float real FFT: size query, init, work-size query and forward transform (ZvksFftFormatComplexPairs). */
ZVKS_DECLARE(ZvksStatus, ownzvksFftGetSizeReal_32f,
             (int order, int flag, int hint, int* specSize, int* initSize, int* workSize));
ZVKS_DECLARE(ZvksStatus, ownzvksFftInitReal_32f,
             (ZvksFftSpecReal_32f * *specOut, int order, int flag, int hint, uint8_t* specBuffer, uint8_t* initBuffer));
ZVKS_DECLARE(ZvksStatus, ownzvksFftFwdReal_32f,
             (const float* src, float* dst, const ZvksFftSpecReal_32f* spec, uint8_t* work));
/* size = workBytes + 32, or 0 for a spec that needs no work: -8 for a null pointer, -17 for a spec not built. */
ZVKS_EXTERN_C ZvksStatus ownzvksFftGetBufSizeReal_32f(const ZvksFftSpecReal_32f* spec, int* size);

/* The fixed-size kernel table of each slot. */
ZVKS_EXTERN_C const ZvksFftSmallKernelTable_32f base_zvksFftFwdSmallKernels_32f;
ZVKS_EXTERN_C const ZvksFftSmallKernelTable_32f u8_zvksFftFwdSmallKernels_32f;
ZVKS_EXTERN_C const ZvksFftSmallKernelTable_32f n8_zvksFftFwdSmallKernels_32f;
ZVKS_EXTERN_C const ZvksFftSmallKernelTable_32f y8_zvksFftFwdSmallKernels_32f;
ZVKS_EXTERN_C const ZvksFftSmallKernelTableAvx_32f e9_zvksFftFwdSmallKernels_32f;

#endif
