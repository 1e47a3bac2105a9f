/* internal.h: the double-precision real FFT's inner spec, drivers, split steps, table builders and the complex
 * engine's entries that the drivers call. Valid C.
 *
 * Builders write one table at the address given and return the first 32-byte boundary behind the space they
 * reserve, where the caller puts the next table; none checks anything. Kernels check nothing and report nothing:
 * their callers have validated the spec and the pointers. */
#ifndef ZVKS_FFT64_INTERNAL_H
#define ZVKS_FFT64_INTERNAL_H

#include <stdint.h>

#include "common/variant.h"
#include "fft64/spec.h"
#include "zvks.h"

#ifdef __cplusplus
extern "C" {
#endif

/* sin(2 pi k / 1024) for k = 0 .. 256, with the listed deviations from the nearest doubles; 32-byte aligned. */
extern const double zvksFftSinTable1024_64f[257];

/* size = workBytes + 32, or 0 for a spec that needs no work: -8 for a null pointer, -17 for a spec not built. */
ZvksStatus ownzvksFftGetBufSizeReal_64f(const ZvksFftSpecReal_64f* pSpec, int* pWorkSize);

/* The complex twiddles of the pass plan that the u8 and y8 levels share (reserve 16 * 2^order bytes). */
uint8_t* ownzvksFftInitTwiddles_64fc(int order, const double* pSinTable, int sinOrder, uint8_t* pDst);

/* The decimation-by-8 plan of the u8 and y8 levels for complex orders 12 to 16, and its sizes. */
uint8_t* ownzvksFftInitPlanMT_64fc(ZvksFftSpecReal_64f* pSpec, int order, const double* pSinTable, int sinOrder,
                                   uint8_t* pDst);
void ownzvksFftGetSizePlanMT_64fc(int order, int* pSpecSize, int* pInitSize, int* pWorkSize);

/* x[i] = x[i] * factor for n doubles; no checks. */
void ownzvksMulCInplace_64f_Kernel(double factor, double* pSrcDst, int n);

#ifdef __cplusplus
}
#endif

/* The inner real FFT: size query and init. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftGetSizeReal_64f,
             (int order, int flag, int hint, int* pSpecSize, int* pInitSize, int* pWorkSize));
ZVKS_DECLARE(ZvksStatus, ownzvksFftInitReal_64f,
             (ZvksFftSpecReal_64f * *ppSpec, int order, int flag, int hint, uint8_t* pSpecBuffer,
              uint8_t* pInitBuffer));
/* The inner transforms of N = 2^order doubles, spectrum in the Nyquist-last order; src may equal dst. work is the
 * caller's area (rounded up to 32 here) or null: the call then allocates one when the spec needs it (-9). */
ZVKS_DECLARE(ZvksStatus, ownzvksFftFwdReal_64f,
             (const double* pSrc, double* pDst, const ZvksFftSpecReal_64f* pSpec, uint8_t* pWorkBuffer));
ZVKS_DECLARE(ZvksStatus, ownzvksFftInvReal_64f,
             (const double* pSrc, double* pDst, const ZvksFftSpecReal_64f* pSpec, uint8_t* pWorkBuffer));

/* The quarter-wave sine table of an order from 11 on: 2^order / 4 + 1 doubles sin(2 pi k / 2^order). */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitSinTable_64f, (int order, double* pDst));
/* The forward and inverse real split twiddles of a real order, read from the sine table of order sinOrder. */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddlesRealFwd_64f,
             (int order, const double* pSinTable, int sinOrder, uint8_t* pDst));
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddlesRealInv_64f,
             (int order, const double* pSinTable, int sinOrder, uint8_t* pDst));
/* The complex twiddles of a complex order for this level's pass plan (reserve 16 * 2^order bytes; for 8 points or
 * fewer nothing is written and the destination itself comes back). The u8 and y8 levels build theirs with the shared
 * ownzvksFftInitTwiddles_64fc; the n8 level's are 2^order / 4 + 1 records of W^k, W^2k, W^3k (48 bytes each). */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitTwiddles_64fc, (int order, const double* pSinTable, int sinOrder, uint8_t* pDst));

/* The real split steps over M complex values in place (bin 0 untouched). */
ZVKS_DECLARE(void, ownzvksFftInvRealSplit_64f, (const double* pSrc, double* pDst, int m, const double* pSplitInv));
ZVKS_DECLARE(void, ownzvksFftFwdRealSplit_64f, (double* pSrcDst, int m, const double* pSplitFwd));

/* Mid-order complex transforms of n = 8 or n >= 16 points, natural order in and out, unnormalised. src and dst are
 * the same array or disjoint; work (16n bytes, 16-byte aligned) is used when dst cannot hold the passes. The n8
 * level's kernels are of another design, below. */
#define ZVKS_FFT64_MID_ORDER(prefix)                                                                                 \
  ZVKS_EXTERN_C void prefix##ownzvks_cFftFwd_64fc(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t n,                   \
                                                  const double* pTwiddles, const int32_t* pBitRev, Zvks64fc* pWork); \
  ZVKS_EXTERN_C void prefix##ownzvks_cFftInv_64fc(const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t n,                   \
                                                  const double* pTwiddles, const int32_t* pBitRev, Zvks64fc* pWork);
ZVKS_FFT64_MID_ORDER(base_)
ZVKS_FFT64_MID_ORDER(u8_)
ZVKS_FFT64_MID_ORDER(y8_)
ZVKS_FFT64_MID_ORDER(e9_)
#undef ZVKS_FFT64_MID_ORDER
/* The n8 level's transforms of n = 4 .. 4096 points in place: data holding its sequence in bit-reversed order
 * (n8_ownzvksFftBitRev_64fc, n8_ownzvksFftBitRevInplace_64fc) ends with its transform in natural order. The
 * twiddles are n8_ownzvksFftInitTwiddles_64fc's of log2 n (at least 16 points). */
ZVKS_EXTERN_C void n8_ownzvks_cFftFwd_64fc(Zvks64fc* pData, int n, const double* pTwiddles);
ZVKS_EXTERN_C void n8_ownzvks_cFftInv_64fc(Zvks64fc* pData, int n, const double* pTwiddles);
/* Radix-2 passes in place that join N/S transforms of S points, the blocks in bit-reversed order of their
 * sequences, into the transform of N points; pTwiddles holds W_N^k, k < N/4, as (cos, -sin). direction is not
 * read; strip (doubles) sets how many positions a pass takes across all block pairs at a time. */
#define ZVKS_FFT64_OUTER_PASSES(prefix)                                                                            \
  ZVKS_EXTERN_C void prefix##ownzvks_cFftFwdOuterPasses_64fc(Zvks64fc* pData, int n, int blockLength,              \
                                                             const Zvks64fc* pTwiddles, int direction, int strip); \
  ZVKS_EXTERN_C void prefix##ownzvks_cFftInvOuterPasses_64fc(Zvks64fc* pData, int n, int blockLength,              \
                                                             const Zvks64fc* pTwiddles, int direction, int strip);
ZVKS_FFT64_OUTER_PASSES()
ZVKS_FFT64_OUTER_PASSES(n8_)
ZVKS_FFT64_OUTER_PASSES(e9_)
#undef ZVKS_FFT64_OUTER_PASSES

/* Block transforms of n >= 128 points in place, input in bit-reversed order; flag 1 leaves interleaved pairs, any
 * other value the pair-split layout. work (16n bytes, 16-byte aligned) is used when data is not 16-byte aligned. */
ZVKS_DECLARE(void, ownzvks_cFftFwdBlock_64fc,
             (Zvks64fc * pData, int64_t n, const double* pTwiddles, Zvks64fc* pWork, int flag));
ZVKS_DECLARE(void, ownzvks_cFftInvBlock_64fc,
             (Zvks64fc * pData, int64_t n, const double* pTwiddles, Zvks64fc* pWork, int flag));
/* Column passes in place on `groups` groups of 4 or 8 rows of `columns` values in the pair-split layout, with the
 * level twiddles at pTwiddles; a radix-4 call of one group is the level's last pass. pUnused is not read. */
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix8Pass_64fc,
             (Zvks64fc * pData, Zvks64fc* pUnused, uint32_t columns, int groups, const double* pTwiddles));
ZVKS_DECLARE(void, ownzvks_cFftInvRadix8Pass_64fc,
             (Zvks64fc * pData, Zvks64fc* pUnused, uint32_t columns, int groups, const double* pTwiddles));
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix4Pass_64fc,
             (Zvks64fc * pData, Zvks64fc* pUnused, uint32_t columns, int groups, const double* pTwiddles));
ZVKS_DECLARE(void, ownzvks_cFftInvRadix4Pass_64fc,
             (Zvks64fc * pData, Zvks64fc* pUnused, uint32_t columns, int groups, const double* pTwiddles));
/* rows rows of cols values between a strided array (row r at r * stride) and a contiguous tile; the scatter with
 * flag 1 also turns the pair-split layout into interleaved pairs. */
ZVKS_DECLARE(void, ownzvksFftBlockGather_64fc, (const Zvks64fc* pSrc, Zvks64fc* pDst, int stride, int rows, int cols));
ZVKS_DECLARE(void, ownzvksFftBlockScatter_64fc,
             (Zvks64fc * pDst, const Zvks64fc* pSrc, int stride, int rows, int cols, int flag));
/* Large-order transforms of 2^order points (order >= 15 at the base level) with the spec's plan, scaled block by
 * block by the spec's factor when the direction asks; work holds the spec's workBytes. The recursive steps
 * transform 2^order bit-reversed values in place into the pair-split layout, with the level's twiddles. */
ZVKS_DECLARE(void, ownzvks_cFftFwdLarge_64fc,
             (const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc, Zvks64fc* pDst, int order, uint8_t* pWork));
ZVKS_DECLARE(void, ownzvks_cFftInvLarge_64fc,
             (const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc, Zvks64fc* pDst, int order, uint8_t* pWork));
ZVKS_DECLARE(void, ownzvks_cFftFwdRecursive_64fc,
             (const ZvksFftSpecReal_64f* pSpec, Zvks64fc* pData, int order, int level, uint8_t* pWork));
ZVKS_DECLARE(void, ownzvks_cFftInvRecursive_64fc,
             (const ZvksFftSpecReal_64f* pSpec, Zvks64fc* pData, int order, int level, uint8_t* pWork));
/* The large plan of a complex order, laid out from pDst, and its sizes (init bytes always 0). */
ZVKS_DECLARE(uint8_t*, ownzvksFftInitPlanLarge_64fc,
             (ZvksFftSpecReal_64f * pSpec, int order, const double* pSinTable, int sinOrder, uint8_t* pDst,
              uint8_t* pInitBuffer));
ZVKS_DECLARE(uint8_t*, ownzvksFftInitPlanLevel_64fc,
             (ZvksFftSpecReal_64f * pSpec, int order, const double* pSinTable, int sinOrder, int level, uint8_t* pDst,
              uint8_t* pInitBuffer));
ZVKS_DECLARE(void, ownzvksFftGetSizePlanLarge_64fc, (int order, int* pSpecSize, int* pInitSize, int* pWorkSize));
ZVKS_DECLARE(void, ownzvksFftGetSizePlanLevel_64fc,
             (int order, int level, int* pSpecSize, int* pInitSize, int* pWorkSize));

/* The decimation-by-8 transform of 2^order points (u8 and y8 levels), scaled by the spec's factor when asked; its
 * sub-transform kernel (two neighbouring residues of an n x 8 matrix, pair-split results) and final pass. */
ZVKS_DECLARE(void, zvks_cFftFwd_MT_64fc,
             (const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc, Zvks64fc* pDst, int order, uint8_t* pWork));
ZVKS_DECLARE(void, zvks_cFftInv_MT_64fc,
             (const ZvksFftSpecReal_64f* pSpec, const Zvks64fc* pSrc, Zvks64fc* pDst, int order, uint8_t* pWork));
ZVKS_DECLARE(void, ownzvks_cFftFwdSub8_64fc,
             (const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t len, const double* pTwiddles, const int32_t* pBitRev,
              Zvks64fc* pWork));
ZVKS_DECLARE(void, ownzvks_cFftInvSub8_64fc,
             (const Zvks64fc* pSrc, Zvks64fc* pDst, int64_t len, const double* pTwiddles, const int32_t* pBitRev,
              Zvks64fc* pWork));
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix8Final_64fc,
             (const double* pSrc, Zvks64fc* pDst, int64_t len, int64_t columns, const double* pTwiddles));
ZVKS_DECLARE(void, ownzvks_cFftInvRadix8Final_64fc,
             (const double* pSrc, Zvks64fc* pDst, int64_t len, int64_t columns, const double* pTwiddles));

/* data[i] = data[i] * factor: -8 for null data, -6 for n < 1; factor 1.0 leaves the data, 0.0 writes +0.0. */
ZVKS_DECLARE(ZvksStatus, ownzvksMulCInplace_64f, (double factor, double* pSrcDst, int n));
/* n doubles set to +0.0: -8 for null, -6 for n < 1. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftZero_64f, (double* pDst, int n));

/* Validating conversions around the transforms: -8 for a null pointer, -6 for n < 1. roundMode 1 rounds to
 * nearest with ties to even, 0 truncates, any other value rounds halves away from zero; saturates to int32. */
ZVKS_DECLARE(ZvksStatus, ownzvksFftConvert_32s64f, (const int32_t* pSrc, double* pDst, int n));
ZVKS_DECLARE(ZvksStatus, ownzvksFftConvert_64f32s_Sfs,
             (const double* pSrc, int32_t* pDst, int n, int roundMode, int scaleFactor));

#endif
