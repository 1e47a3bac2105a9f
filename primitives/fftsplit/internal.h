/* fftsplit/internal.h: the split-format siblings of the complex FFT engines' kernels. Valid C.
 *
 * A split-format complex array is two arrays of one element type, the real parts in the first and the imaginary
 * parts in the second; element k of both is complex value k. Such arrays need only the natural alignment of their
 * element type. The kernels compute unscaled transforms (forward e^(-2 pi i jk/n), inverse e^(+2 pi i jk/n)) with
 * the pass plan of their level, over the twiddle and bit-reversal tables that the engines' builders write for that
 * level and size. They check nothing and report nothing: sizes, tables, alignments of the work buffers and tables,
 * and the absence of overlap are the caller's guarantee. Every copy of a kernel gives the same bits as its
 * interleaved sibling of the same level. */
#ifndef ZVKS_FFTSPLIT_INTERNAL_H
#define ZVKS_FFTSPLIT_INTERNAL_H

#include <stdint.h>

#include "common/variant.h"

/* Mid-order transforms of n = 2^m points (8 <= n; 64 <= n on the AVX level), natural order in and out; dst may be
 * src. twiddles: the level's table for n; bitRev: the bit-reversal table of order m; work: 8n bytes, aligned to 16
 * bytes (32 on the AVX level). n = 8 reads neither table nor work. */
ZVKS_DECLARE(void, ownzvks_cFftFwd_32f_ReIm,
             (const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, int n, const float* twiddles,
              const int32_t* bitRev, float* work));
ZVKS_DECLARE(void, ownzvks_cFftInv_32f_ReIm,
             (const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, int n, const float* twiddles,
              const int32_t* bitRev, float* work));

/* Block transforms in place: input in bit-reversed order, result in natural order; n from 64 (4096 on the AVX
 * level). twiddles: the level's table for n; work: 8n bytes, aligned as for the mid-order kernels, apart from the
 * data. */
ZVKS_DECLARE(void, ownzvks_cFftFwdBlock_32f_ReIm,
             (float* dataRe, float* dataIm, int64_t n, const float* twiddles, float* work));
ZVKS_DECLARE(void, ownzvks_cFftInvBlock_32f_ReIm,
             (float* dataRe, float* dataIm, int64_t n, const float* twiddles, float* work));

/* Decimation-by-8 sub-transforms (the slot-2/3/4 plan): lanes l = 0 .. 3 are the sequences srcRe[8j + l] +
 * i srcIm[8j + l], j < subLen (64 <= subLen <= 131072); block l of dst (16-byte aligned, 2 subLen floats a block,
 * quad-split layout) receives the subLen-point transform of lane l. Tables of order log2(subLen). Two calls, at
 * the arrays and at the arrays plus 4 with dst plus 8 subLen floats, give the eight sub-transforms of N = 8 subLen
 * points. */
ZVKS_DECLARE(void, ownzvks_cFftFwdSub8_32f_ReIm,
             (const float* srcRe, const float* srcIm, float* dst, int64_t subLen, const float* twiddles,
              const int32_t* bitRev));
ZVKS_DECLARE(void, ownzvks_cFftInvSub8_32f_ReIm,
             (const float* srcRe, const float* srcIm, float* dst, int64_t subLen, const float* twiddles,
              const int32_t* bitRev));

/* The final radix-8 pass of N = 8 subLen points over `count` columns (a multiple of 4) from column c0: src is the
 * sub-transforms' buffer plus 8 c0 floats, dstRe and dstIm the result arrays plus c0 (row k at k subLen),
 * twiddles the final-pass table plus 14 c0 floats. */
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix8Final_32f_ReIm,
             (const float* src, float* dstRe, float* dstIm, int64_t subLen, int count, const float* twiddles));
ZVKS_DECLARE(void, ownzvks_cFftInvRadix8Final_32f_ReIm,
             (const float* src, float* dstRe, float* dstIm, int64_t subLen, int count, const float* twiddles));

/* Double-precision mid-order transforms of n = 8 or n >= 16 points (16 to 2^18 on the AVX level), natural order in
 * and out; dst may be src. twiddles: the level's table for n (16-byte aligned, 32 on the AVX level, whose records
 * serve four columns); bitRev: the bit-reversal table of order log2(n); work: 16n bytes, aligned as the twiddles.
 * n = 8 reads neither table nor work. The radix-8 first pass turns eighths products first. */
ZVKS_DECLARE(void, ownzvks_cFftFwd_64f_ReIm,
             (const double* srcRe, const double* srcIm, double* dstRe, double* dstIm, int n, const double* twiddles,
              const int32_t* bitRev, double* work));
ZVKS_DECLARE(void, ownzvks_cFftInv_64f_ReIm,
             (const double* srcRe, const double* srcIm, double* dstRe, double* dstIm, int n, const double* twiddles,
              const int32_t* bitRev, double* work));

/* Double-precision block transforms in place (n = 16, 32 or from 128; 2^11 to 2^18 on the AVX level), input in
 * bit-reversed order, result in natural order, through work (16n bytes, aligned as for the mid-order kernels), over
 * the mid-order kernels' table. The radix-8 first pass turns eighths sum first; the AVX level's first pass is
 * radix 4, and its results are the mid-order kernel's bits. */
ZVKS_DECLARE(void, ownzvks_cFftFwdBlock_64f_ReIm,
             (double* dataRe, double* dataIm, int64_t n, const double* twiddles, double* work));
ZVKS_DECLARE(void, ownzvks_cFftInvBlock_64f_ReIm,
             (double* dataRe, double* dataIm, int64_t n, const double* twiddles, double* work));

/* Double-precision decimation-by-8 sub-transforms of two neighbouring stride-8 sequences (the slot-2/4 plan):
 * lane l takes srcRe[8j + l] + i srcIm[8j + l], j < n (n >= 16); dst (16-byte aligned, apart from the sources)
 * receives the n-point transform of lane 0 and then that of lane 1, 2n doubles each in runs of two points. Tables
 * of order log2(n). Calls at the arrays plus 2c with dst plus 4nc, c = 0 .. 3, give the eight sub-transforms of
 * N = 8n points. */
ZVKS_DECLARE(void, ownzvks_cFftFwdSub8_64f_ReIm,
             (const double* srcRe, const double* srcIm, double* dst, int64_t n, const double* twiddles,
              const int32_t* bitRev));
ZVKS_DECLARE(void, ownzvks_cFftInvSub8_64f_ReIm,
             (const double* srcRe, const double* srcIm, double* dst, int64_t n, const double* twiddles,
              const int32_t* bitRev));

/* The final radix-8 pass of N = 8n points over `count` columns (even) from column j0 (even): src is the
 * sub-transforms' buffer plus 2 j0 doubles, dstRe and dstIm the result arrays plus j0 (row p at p n), twiddles
 * the final-pass table (records of two columns, seven twiddles each) plus 14 j0 doubles. */
ZVKS_DECLARE(void, ownzvks_cFftFwdRadix8Final_64f_ReIm,
             (const double* src, double* dstRe, double* dstIm, int64_t n, int count, const double* twiddles));
ZVKS_DECLARE(void, ownzvks_cFftInvRadix8Final_64f_ReIm,
             (const double* src, double* dstRe, double* dstIm, int64_t n, int count, const double* twiddles));

/* Tile moves of split-format doubles: rows x cols points (cols a positive multiple of 4), row stride `stride`
 * doubles, to and from a contiguous 16-byte aligned work area in runs of two points (two real parts, then their
 * two imaginary parts), row after row. Only the tile's elements of the arrays are touched. */
ZVKS_DECLARE(void, ownzvksFftBlockGather_64f_ReIm,
             (const double* srcRe, const double* srcIm, double* work, int64_t stride, int rows, int cols));
ZVKS_DECLARE(void, ownzvksFftBlockScatter_64f_ReIm,
             (double* dstRe, double* dstIm, const double* work, int64_t stride, int rows, int cols));

#endif
